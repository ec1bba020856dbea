import { describe, expect, it } from 'vitest';
import { WorldMap } from '../map/world';
import type { InMessage } from '../protocol/messages';
import { mapFrom, openMap } from '../testing/maps';
import { LocalMover } from './localMover';

const open = new WorldMap(openMap(40, 40));

function setup(world: WorldMap | null = open, x = 320, y = 320) {
  const sent: InMessage[] = [];
  const running: boolean[] = [];
  const areas: number[] = [];
  const mover = new LocalMover({
    input: (m) => sent.push(m),
    running: (on) => running.push(on),
    area: (a) => areas.push(a),
  });
  mover.setWorld(world);
  mover.place(x, y, 100, 2, 0);
  return { mover, sent, running, areas };
}

describe('direction input', () => {
  it('sends a changed direction at once and repeats it every 400 ms while moving', () => {
    const { mover, sent } = setup();
    mover.press('KeyD', 'right', 0);
    expect(sent).toEqual([{ t: 'in', s: 1, x: 1, y: 0 }]);
    mover.frame(200);
    mover.frame(399);
    expect(sent).toHaveLength(1);
    mover.frame(400);
    mover.frame(799);
    mover.frame(800);
    expect(sent.map((m) => m.s)).toEqual([1, 2, 3]);
  });

  it('releasing all keys sends the stop once', () => {
    const { mover, sent } = setup();
    mover.press('KeyD', 'right', 0);
    mover.press('KeyS', 'down', 50);
    mover.release('KeyD', 100);
    mover.release('KeyS', 150);
    mover.frame(600);
    mover.frame(1200);
    expect(sent.map((m) => [m.x, m.y])).toEqual([
      [1, 0],
      [1, 1],
      [0, 1],
      [0, 0],
    ]);
  });

  it('keeps moving while another key for the same direction is held', () => {
    const { mover, sent } = setup();
    mover.press('KeyA', 'left', 0);
    mover.press('ArrowLeft', 'left', 10);
    mover.release('KeyA', 20);
    expect(sent).toHaveLength(1);
    expect(mover.moving).toBe(true);
  });

  it('faces the way it walks and keeps the facing after a stop', () => {
    const { mover } = setup();
    mover.press('KeyW', 'up', 0);
    expect(mover.facing).toBe(3);
    mover.press('KeyA', 'left', 10);
    expect(mover.facing).toBe(1);
    mover.releaseKeys(20);
    expect(mover.facing).toBe(1);
  });

  it('moves by speed × time and reports a new area', () => {
    const world = new WorldMap(openMap(40, 40, { areas: [{ id: 'z', name: 'z', kind: 'zone', x: 21, y: 0, w: 5, h: 40 }] }));
    const { mover, areas } = setup(world);
    mover.press('KeyD', 'right', 0);
    mover.frame(500);
    expect(mover.mx).toBeCloseTo(370, 6);
    expect(areas).toEqual([-1, 0]);
  });

  it('clamps a long pause between frames to one second', () => {
    const { mover } = setup();
    mover.press('KeyD', 'right', 0);
    mover.frame(5000);
    expect(mover.mx).toBeCloseTo(420, 6);
  });

  it('does not move before a map is installed', () => {
    const { mover } = setup(null);
    mover.press('KeyD', 'right', 0);
    mover.frame(500);
    expect(mover.mx).toBe(320);
  });
});

describe('running', () => {
  it.each([
    ['Shift held', false, true, true],
    ['always-run', true, false, true],
    ['Shift held while always-run is on', true, true, false],
    ['neither', false, false, false],
  ])('%s', (_name, toggle, shift, runs) => {
    const { mover, sent } = setup();
    if (toggle) mover.toggleRun(0);
    if (shift) mover.setRunKey(true, 0);
    mover.press('KeyD', 'right', 0);
    mover.frame(500);
    expect(mover.running).toBe(runs);
    expect(mover.mx).toBeCloseTo(320 + 50 * (runs ? 2 : 1), 6);
    expect(sent.at(-1)?.b).toBe(runs ? true : undefined);
  });

  it('a change of running while moving is sent with the direction and reported', () => {
    const { mover, sent, running } = setup();
    mover.press('KeyD', 'right', 0);
    mover.setRunKey(true, 100);
    mover.setRunKey(true, 150);
    mover.setRunKey(false, 200);
    expect(sent.map((m) => m.b ?? false)).toEqual([false, true, false]);
    expect(running).toEqual([true, false]);
    // Advanced at walking speed up to the change, then running.
    mover.frame(300);
    expect(mover.mx).toBeCloseTo(320 + 10 + 20 + 10, 6);
  });

  it('a change of running while standing is reported but not sent', () => {
    const { mover, sent, running } = setup();
    mover.toggleRun(0);
    expect(sent).toEqual([]);
    expect(running).toEqual([true]);
  });

  it('releasing keys lets go of Shift too', () => {
    const { mover, sent, running } = setup();
    mover.setRunKey(true, 0);
    mover.press('KeyD', 'right', 0);
    mover.releaseKeys(100);
    expect(mover.running).toBe(false);
    expect(running).toEqual([true, false]);
    expect(sent.at(-1)).toEqual({ t: 'in', s: 2, x: 0, y: 0 });
  });
});

describe('acknowledgements', () => {
  // Input 1 is sent at (320, 320) walking right; frames then move the prediction on.
  const acked = (ax: number, ay: number) => {
    const s = setup();
    s.mover.press('KeyD', 'right', 0);
    s.mover.frame(100);
    s.mover.acknowledge(1, ax, ay);
    return s.mover;
  };

  it.each([
    ['differing by 0.05 px changes nothing', 320.05, 320, 330, 0],
    ['differing by 10 px shifts the prediction and glides', 330, 320, 340, -10],
    ['differing by 200 px moves the avatar at once', 520, 320, 530, 0],
  ])('an acknowledgement %s', (_name, ax, ay, mx, vox) => {
    const mover = acked(ax, ay);
    expect(mover.mx).toBeCloseTo(mx, 6);
    expect(mover.vox).toBeCloseTo(vox, 6);
    expect(mover.displayX).toBeCloseTo(mx + vox, 6);
  });

  it('shifts the inputs still waiting by the same correction', () => {
    const { mover } = setup();
    mover.press('KeyD', 'right', 0);
    mover.press('KeyS', 'down', 100);
    mover.acknowledge(1, 325, 320);
    mover.acknowledge(2, 335, 320);
    // Input 2 was predicted at 330 and shifted to 335 by the first correction: no second one.
    expect(mover.mx).toBeCloseTo(335, 6);
  });

  it('ignores an acknowledgement older than the last one', () => {
    const { mover } = setup();
    mover.press('KeyD', 'right', 0);
    mover.press('KeyS', 'down', 100);
    mover.acknowledge(2, 330, 320);
    mover.acknowledge(1, 100, 100);
    expect(mover.mx).toBeCloseTo(330, 6);
    expect(mover.pending).toEqual([]);
  });

  it('corrects from the current position when the input was dropped from the history', () => {
    const { mover } = setup();
    for (let i = 0; i < 70; i++) mover.setDirection(i % 2 === 0 ? 1 : -1, 0, 0);
    expect(mover.pending).toHaveLength(64);
    expect(mover.pending[0]).toBe(7);
    mover.acknowledge(3, 300, 320);
    expect(mover.mx).toBeCloseTo(300, 6);
    expect(mover.pending[0]).toBe(7);
  });
});

describe('visual offset', () => {
  it('fades quickly while standing', () => {
    const { mover } = setup();
    mover.press('KeyD', 'right', 0);
    mover.release('KeyD', 0);
    mover.acknowledge(2, 330, 320);
    expect(mover.vox).toBeCloseTo(-10, 6);
    mover.frame(100);
    expect(mover.vox).toBeCloseTo(-10 * Math.exp(-0.1 / 0.12), 6);
  });

  it('never shrinks faster than 0.6 × speed × 0.707 while walking the way it points', () => {
    const { mover } = setup();
    mover.press('KeyD', 'right', 0);
    // The service is 20 px behind: the drawn avatar is ahead and must not walk backwards.
    mover.acknowledge(1, 300, 320);
    expect(mover.vox).toBeCloseTo(20, 6);
    mover.frame(50);
    expect(mover.vox).toBeCloseTo(20 - 0.6 * 100 * 0.70710678 * 0.05, 6);
  });

  it('clears an offset smaller than 0.02 px', () => {
    const { mover } = setup();
    mover.vox = 0.021;
    mover.frame(16);
    expect(mover.vox).toBe(0);
  });
});

describe('service moves ("self")', () => {
  it('glides from the drawn position when within 24 px', () => {
    const { mover } = setup();
    mover.applySelf({ t: 'self', x: 340, y: 320, d: 2, dx: 1, dy: 0, r: true }, 10);
    expect([mover.mx, mover.vox, mover.dx, mover.facing, mover.guidedRun]).toEqual([340, -20, 1, 2, true]);
  });

  it('jumps when further than 24 px', () => {
    const { mover } = setup();
    mover.applySelf({ t: 'self', x: 345, y: 320 }, 10);
    expect([mover.mx, mover.vox]).toEqual([345, 0]);
  });

  it('a teleport clears direction, keys, history and late acknowledgements', () => {
    const { mover, sent } = setup();
    mover.press('KeyD', 'right', 0);
    mover.applySelf({ t: 'self', x: 40, y: 40, tp: true, dx: 1 }, 100);
    expect([mover.mx, mover.my, mover.dx, mover.moving]).toEqual([40, 40, 0, false]);
    expect(mover.pending).toEqual([]);
    mover.acknowledge(1, 330, 320);
    expect([mover.mx, mover.my]).toEqual([40, 40]);
    // The key held before the teleport is forgotten: letting it go sends nothing.
    mover.release('KeyD', 200);
    expect(sent).toHaveLength(1);
  });
});

describe('guided walking', () => {
  it("sends no heartbeat and keeps the service's direction between its moves", () => {
    const { mover, sent } = setup();
    mover.startGuided(true);
    mover.applySelf({ t: 'self', x: 320, y: 320, dx: 1, dy: 0 }, 0);
    mover.frame(500);
    mover.frame(1000);
    expect(sent).toEqual([]);
    expect(mover.mx).toBeCloseTo(420, 6);
  });

  it('a key in the same direction takes over and is sent', () => {
    const { mover, sent } = setup();
    mover.startGuided(true);
    mover.destination = { x: 1, y: 1 };
    mover.applySelf({ t: 'self', x: 320, y: 320, dx: 1, dy: 0 }, 0);
    mover.press('KeyD', 'right', 10);
    expect(mover.guided).toBe(false);
    expect(mover.destination).toBeNull();
    expect(sent).toEqual([{ t: 'in', s: 1, x: 1, y: 0 }]);
  });

  it('letting go of a key held while following does not stop the walk', () => {
    const { mover, sent } = setup();
    mover.press('KeyD', 'right', 0);
    mover.startGuided(false);
    mover.release('KeyD', 10);
    expect(sent).toHaveLength(1);
  });

  it('ending a follow restarts from the keys held now', () => {
    const { mover, sent } = setup();
    mover.press('KeyW', 'up', 0);
    mover.startGuided(false);
    mover.applySelf({ t: 'self', x: 320, y: 320, dx: 1, dy: 0 }, 10);
    mover.endGuided(20);
    expect([mover.dx, mover.dy]).toEqual([0, -1]);
    expect(sent.at(-1)).toEqual({ t: 'in', s: 2, x: 0, y: -1 });
  });

  it("uses the service's run flag while guided", () => {
    const { mover } = setup();
    mover.startGuided(true);
    mover.applySelf({ t: 'self', x: 320, y: 320, dx: 1, dy: 0, r: true }, 0);
    mover.frame(500);
    expect(mover.mx).toBeCloseTo(420, 6);
  });
});

describe('the body in the map', () => {
  it('a wall stops the prediction flush', () => {
    const world = new WorldMap(mapFrom(['#####', '#...#', '#...#', '#####']));
    const { mover } = setup(world, 40, 40);
    mover.press('KeyD', 'right', 0);
    mover.frame(1000);
    expect(mover.mx).toBe(59);
  });
});
