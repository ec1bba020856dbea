import { describe, expect, it } from 'vitest';
import type { MapRecord } from '../map/types';
import type { CharacterLook } from '../movement/animation';
import { packMoveBits, type HelloMessage } from '../protocol/messages';
import { openMap, room } from '../testing/maps';
import type { WorldEnv } from './hooks';
import { OfficeWorld } from './officeWorld';

const look: CharacterLook = { has: () => true, duration: () => 800 };

function setup(map: MapRecord = openMap(30, 30), envPatch: Partial<WorldEnv> = {}) {
  let now = 0;
  const sent: unknown[] = [];
  const reports: unknown[] = [];
  const env: WorldEnv = {
    reducedMotion: () => false,
    economy: () => false,
    pageVisible: () => true,
    applauseSound: () => true,
    look: () => look,
    hasSpecial: () => false,
    ...envPatch,
  };
  const world = new OfficeWorld(
    {
      input: (m) => sent.push(m),
      goTo: (t) => sent.push({ t: 'go', ...t }),
      follow: (id) => sent.push({ t: 'fol', id }),
      interact: (cell) => sent.push({ t: 'use', ...cell }),
      view: (n) => sent.push({ t: 'view', n }),
      emote: (n) => sent.push({ t: 'emo', n }),
      toggleHand: () => sent.push({ t: 'hand' }),
      resume: () => sent.push({ t: 'sync' }),
    },
    {
      area: (i) => reports.push(['area', i]),
      notice: (n) => reports.push(['notice', n.kind]),
      bubble: (id, g) => reports.push(['bubble', id, g]),
      applause: () => reports.push(['applause']),
    },
    env,
    () => now,
  );
  const hello: HelloMessage = {
    t: 'hello',
    you: 1,
    role: 'member',
    status: 'available',
    office: 'Office',
    map,
    chat: [],
    roster: [
      { id: 1, n: 'Me', s: 'available' },
      { id: 2, n: 'Bo', s: 'available', av: { co: 'frog' } },
    ],
    cfg: { x: 100, y: 100, speed: 80 },
  };
  world.hello(hello);
  const at = (t: number): void => {
    now = t;
  };
  return { world, sent, reports, hello, at };
}

describe('OfficeWorld', () => {
  it('the greeting places the member, reports the area and asks to send the interest radius again', () => {
    const map = openMap(30, 30, { areas: [room('r', 5, 5, 3, 3)] });
    const { world, sent, reports, hello, at } = setup(map);
    expect(reports).toEqual([['area', 0]]);
    world.applyWorld({ t: 'w', m: [[2, 200, 200, 0]] });
    world.frame(0, { width: 640, height: 360, scale: 2 });
    at(50);
    world.hello(hello);
    world.frame(50, { width: 640, height: 360, scale: 2 });
    expect(sent).toEqual([
      { t: 'view', n: 3 },
      { t: 'view', n: 3 },
    ]);
    expect([...world.entities.keys()]).toEqual([1]);
    expect(world.mover.runMul).toBe(2);
  });

  it("ignores world updates and leaves for the member's own id", () => {
    const { world } = setup();
    world.applyWorld({
      t: 'w',
      m: [
        [1, 5, 5, 0],
        [2, 50, 60, 0],
      ],
      l: [1, 99],
    });
    expect(world.entities.get(1)?.tx).toBe(100);
    expect(world.entities.get(2)?.name).toBe('Bo');
    world.applyWorld({ t: 'w', l: [2] });
    expect(world.entities.has(2)).toBe(false);
  });

  it('another person standing still on a chair sits after 120 ms, not after 100 ms', () => {
    const { world, at } = setup(openMap(30, 30, { props: [{ t: 'chair', x: 10, y: 10 }] }));
    world.applyWorld({ t: 'w', m: [[2, 168, 171, packMoveBits(0, 0, 0, false)]] });
    world.frame(0);
    at(100);
    world.frame(100);
    expect(world.entities.get(2)?.seat).toBeNull();
    world.frame(120);
    expect(world.entities.get(2)?.seat).not.toBeNull();
  });

  it('a stairs teleport plays the trip, and is instant with reduced motion', () => {
    const map = openMap(10, 20, {
      floors: [
        { name: '1', y: 0, h: 10 },
        { name: '2', y: 10, h: 10 },
      ],
      props: [
        { t: 'stairs', x: 2, y: 2, level: 1 },
        { t: 'stairs', x: 2, y: 12, level: 0 },
      ],
    });
    for (const reduced of [false, true]) {
      const { world, hello } = setup(map, { reducedMotion: () => reduced });
      world.hello({ ...hello, cfg: { x: 48, y: 40, speed: 80 } });
      world.applySelf({ t: 'self', x: 48, y: 220, tp: true });
      world.frame(100);
      expect(world.tripFrame()?.storey ?? null, `reduced ${reduced}`).toBe(reduced ? null : 0);
      expect(world.mover.my).toBe(220);
    }
  });

  it("shows the member's own emote at once and does not play the service's echo again", () => {
    const { world, sent, reports, at } = setup();
    world.emote(2);
    at(300);
    world.applyEmote({ t: 'e', id: 1, v: 2 });
    world.applyEmote({ t: 'e', id: 1, v: 2 });
    expect(sent).toEqual([{ t: 'emo', n: 2 }]);
    expect(reports.filter((r) => (r as unknown[])[0] === 'bubble')).toEqual([
      ['bubble', 1, '❤️'],
      ['bubble', 1, '❤️'],
    ]);
  });

  it('pressing 1 during a high five does not start a wave', () => {
    const { world, reports } = setup();
    world.applyWorld({ t: 'w', m: [[2, 110, 100, 0]] });
    world.applyHighFive({
      t: 'hf',
      a: { id: 1, x: 100, y: 100, tx: 103, ty: 100, dir: 2 },
      b: { id: 2, x: 110, y: 100, tx: 107, ty: 100, dir: 1 },
      fx: 105,
      fy: 90,
    });
    world.emote(1);
    world.frame(10);
    expect(world.entities.get(1)?.oneShot).toBeNull();
    expect(world.pose(1)?.anim).toBe('walk');
    expect(reports).toContainEqual(['bubble', 1, null]);
    expect(reports).not.toContainEqual(['bubble', 1, '👋']);
  });

  it.each([
    [true, true, true],
    [false, true, false],
    [true, false, false],
  ])('applause with the page visible %s and the setting %s plays: %s', (visible, setting, plays) => {
    const { world, reports } = setup(openMap(30, 30), { pageVisible: () => visible, applauseSound: () => setting });
    world.applyWorld({ t: 'w', m: [[2, 110, 100, 0]] });
    world.applyEmote({ t: 'e', id: 2, v: 6 });
    expect(reports.some((r) => (r as unknown[])[0] === 'applause')).toBe(plays);
  });

  it('a refused walk clears the marker and says so; an accepted one guides without heartbeats', () => {
    const { world, sent, reports, at } = setup();
    world.goToCell(3, 4);
    expect(world.mover.destination).toEqual({ x: 56, y: 72 });
    world.applyGo({ t: 'go', ok: false });
    expect(world.mover.destination).toBeNull();
    expect(reports).toContainEqual(['notice', 'noRoute']);
    world.goToCell(3, 4);
    world.applyGo({ t: 'go', ok: true });
    world.applySelf({ t: 'self', x: 100, y: 100, dx: -1, dy: 0 });
    for (const t of [400, 800, 1200]) {
      at(t);
      world.frame(t);
    }
    expect(sent.filter((m) => (m as { t: string }).t === 'in')).toEqual([]);
  });

  it('following someone and being let go', () => {
    const { world, reports } = setup();
    world.applyFollow({ t: 'fol', id: 2, n: 'Bo' });
    expect(world.mover.guided).toBe(true);
    world.applyFollow({ t: 'fol', id: 0 });
    expect(world.mover.guided).toBe(false);
    expect(reports.filter((r) => (r as unknown[])[0] === 'notice')).toEqual([
      ['notice', 'following'],
      ['notice', 'notFollowing'],
    ]);
  });

  it('X stops the member and uses the object nearby', () => {
    const { world, sent } = setup(openMap(30, 30, { props: [{ t: 'note', x: 7, y: 6 }] }));
    world.press('KeyD', 'right');
    world.use();
    expect(sent).toEqual([
      { t: 'in', s: 1, x: 1, y: 0 },
      { t: 'in', s: 2, x: 0, y: 0 },
      { t: 'use', x: 7, y: 6 },
    ]);
  });

  it('a new map without the others teleports the member when it says so', () => {
    const { world } = setup();
    world.applyWorld({ t: 'w', m: [[2, 110, 100, 0]] });
    world.applyMap({ t: 'map', map: openMap(30, 30), rs: true, x: 40, y: 50 });
    expect([...world.entities.keys()]).toEqual([1]);
    expect(world.position()).toEqual([40, 50]);
  });

  it('hearing uses drawn positions while visible and extrapolates while hidden', () => {
    const { world, at } = setup();
    world.applyWorld({ t: 'w', m: [[2, 200, 100, packMoveBits(2, 1, 0, false)]] });
    at(500);
    expect(world.audioPositions(true).get(2)).toEqual([240, 100]);
    expect(world.audioPositions(false).get(2)).toEqual([200, 100]);
  });

  it('hiding the page lets go of the keys; showing it again asks for a fresh state', () => {
    const { world, sent, at } = setup();
    world.press('KeyD', 'right');
    world.pageHidden();
    at(5000);
    world.pageShown();
    expect(sent).toEqual([{ t: 'in', s: 1, x: 1, y: 0 }, { t: 'in', s: 2, x: 0, y: 0 }, { t: 'sync' }]);
    expect(world.mover.mx).toBe(100);
  });
});
