import { describe, expect, it } from 'vitest';
import { choosePose, type CharacterLook } from './animation';
import { applyEmote } from './emotes';
import { createEntity, type Entity } from './entity';
import type { Seat } from './seats';

const look = (...anims: string[]): CharacterLook => ({
  has: (a) => anims.includes(a),
  duration: (a) => (a === 'wave' ? 800 : a === 'special' ? 1500 : 0),
});
const full = look('walk', 'run', 'sit', 'work', 'raise_hand', 'away', 'dance', 'wave', 'special');
const seat = (work: boolean): Seat => ({ x: 0, y: 0, facing: 3, work, couch: false, depth: 0, prop: 0 });

const entity = (patch: Partial<Entity>): Entity => Object.assign(createEntity(1, 0, 0, 0), patch);

describe('choosePose, in order of precedence', () => {
  it.each<[string, Partial<Entity>, CharacterLook, string]>([
    ['running', { moving: true, run: true, danceUntil: 5000, hand: true }, full, 'run'],
    ['walking', { moving: true }, full, 'walk'],
    ['dancing beats sitting', { danceUntil: 5000, sitK: 1, seat: seat(false) }, full, 'dance'],
    ['working on a work seat', { sitK: 0.6, seat: seat(true), hand: true }, full, 'work'],
    ['sitting on a work seat without a work animation', { sitK: 0.6, seat: seat(true) }, look('sit'), 'sit'],
    ['half sat down still stands', { sitK: 0.5, seat: seat(false), status: 'away' }, full, 'away'],
    ['sitting without a sit animation shows idle', { sitK: 1, seat: seat(false) }, look(), 'idle'],
    ['hand raised', { hand: true, status: 'away' }, full, 'raise_hand'],
    ['hand raised without the animation', { hand: true, status: 'away' }, look('away'), 'away'],
    ['away', { status: 'away' }, full, 'away'],
    ['otherwise idle', {}, full, 'idle'],
  ])('%s', (_name, patch, character, anim) => {
    expect(choosePose(entity(patch), character, 1000, false).anim).toBe(anim);
  });

  it("faces the seat's way while seated", () => {
    expect(choosePose(entity({ sitK: 1, seat: seat(false), dir: 0 }), full, 1000, false).dir).toBe(3);
  });

  it('plays a pending one-shot while standing, on its own clock, and clears it when done', () => {
    const e = entity({ oneShot: 'wave', oneShotT0: 1000 });
    expect(choosePose(e, full, 1300, false)).toMatchObject({ anim: 'wave', clock: 300 });
    expect(choosePose(e, full, 1800, false).anim).toBe('idle');
    expect(e.oneShot).toBeNull();
  });

  it('a one-shot waits while seated and moving cancels it', () => {
    const e = entity({ oneShot: 'wave', oneShotT0: 1000, sitK: 1, seat: seat(false) });
    expect(choosePose(e, full, 1100, false).anim).toBe('sit');
    e.moving = true;
    choosePose(e, full, 1200, false);
    expect(e.oneShot).toBeNull();
  });

  it('moving ends a dance', () => {
    const e = entity({ danceUntil: 5000, moving: true });
    choosePose(e, full, 1000, false);
    e.moving = false;
    expect(choosePose(e, full, 1100, false).anim).toBe('idle');
  });

  it('without a dance animation it walks in a turning circle and hops every other step', () => {
    const e = entity({ danceUntil: 5000 });
    choosePose(e, look('walk'), 1000, false);
    const steps = [1000, 1170, 1340, 1510, 1680].map((t) => choosePose(e, look('walk'), t, false));
    expect(steps.map((p) => [p.anim, p.dir, p.hop])).toEqual([
      ['walk', 0, 0],
      ['walk', 2, 1],
      ['walk', 3, 0],
      ['walk', 1, 1],
      ['walk', 0, 0],
    ]);
  });

  it("a high five walks for 600 ms in the event's facing, then plays from 600 ms on", () => {
    const e = entity({
      highFive: { t0: 1000, sx: 0, sy: 0, tx: 4, ty: 0, dir: 2, outfit: '', partner: 2 },
    });
    expect(choosePose(e, full, 1599, false)).toMatchObject({ anim: 'walk', dir: 2 });
    expect(choosePose(e, full, 1700, false)).toMatchObject({ anim: 'highfive', dir: 2, clock: 100 });
  });

  it.each([
    ['walking runs on 0.7 of the clock', { moving: true }, { anim: 'walk', clock: 700, frozen: false }],
    ['idle shows its first frame', {}, { anim: 'idle', clock: 0, frozen: true }],
    ['sitting shows its first frame', { sitK: 1, seat: seat(false) }, { anim: 'sit', clock: 0, frozen: true }],
    ['away keeps the page clock', { status: 'away' as const }, { anim: 'away', clock: 1000, frozen: false }],
  ])('in the economy profile %s', (_name, patch, want) => {
    expect(choosePose(entity(patch), full, 1000, true)).toMatchObject(want);
  });
});

describe('emotes', () => {
  it('1 starts a wave and shows its glyph', () => {
    const e = entity({});
    expect(applyEmote(e, 1, full, false, 500)).toEqual({ bubble: '👋', applause: false });
    expect([e.oneShot, e.oneShotT0]).toEqual(['wave', 500]);
  });

  it('1 during a high five does nothing', () => {
    const e = entity({ highFive: { t0: 0, sx: 0, sy: 0, tx: 0, ty: 0, dir: 0, outfit: '', partner: 2 } });
    expect(applyEmote(e, 1, full, false, 500)).toEqual({ bubble: null, applause: false });
    expect(e.oneShot).toBeNull();
  });

  it("8 plays the outfit's special move when it has one, else dances for 3.2 s", () => {
    const dressed = entity({ outfit: 'frog' });
    applyEmote(dressed, 8, full, true, 500);
    expect([dressed.oneShot, dressed.danceUntil]).toEqual(['special', 0]);
    const plain = entity({ outfit: 'frog' });
    expect(applyEmote(plain, 8, full, false, 500)).toEqual({ bubble: null, applause: false });
    expect([plain.oneShot, plain.danceUntil]).toEqual([null, 3700]);
  });

  it('6 asks for the applause sound', () => {
    expect(applyEmote(entity({}), 6, full, false, 0)).toEqual({ bubble: '👏', applause: true });
  });

  it.each([0, 9, -1])('ignores emote %i', (v) => {
    expect(applyEmote(entity({}), v, full, false, 0)).toEqual({ bubble: null, applause: false });
  });
});
