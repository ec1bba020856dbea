import { describe, expect, it } from 'vitest';
import type { HighFiveMessage } from '../protocol/messages';
import { createEntity, type Entity } from './entity';
import { HighFives } from './highFive';

const msg: HighFiveMessage = {
  t: 'hf',
  a: { id: 1, x: 100, y: 50, tx: 106, ty: 50, dir: 2 },
  b: { id: 2, x: 120, y: 50, tx: 114, ty: 50, dir: 1 },
  fx: 110,
  fy: 40,
};

function setup() {
  const entities = new Map<number, Entity>([
    [1, createEntity(1, 100, 50, 0)],
    [2, createEntity(2, 120, 50, 0)],
  ]);
  const hf = new HighFives();
  hf.start(entities, msg, 1000);
  const a = entities.get(1) as Entity;
  return { entities, hf, a };
}

describe('high fives', () => {
  it('needs both people on the map', () => {
    const hf = new HighFives();
    const entities = new Map([[1, createEntity(1, 100, 50, 0)]]);
    expect(hf.start(entities, msg, 0)).toBeNull();
    expect(entities.get(1)?.highFive).toBeNull();
  });

  it('steps to the meeting point over 600 ms with smoothstep easing', () => {
    const { hf, a } = setup();
    hf.update(a, 100, 50, 1300, 0.3);
    expect(a.greetingOffsetX).toBeCloseTo(3, 9);
    hf.update(a, 100, 50, 1600, 0.3);
    expect(a.greetingOffsetX).toBeCloseTo(6, 9);
  });

  it.each<[string, (a: Entity) => void, number, number, boolean]>([
    ['still going at 2399 ms', () => undefined, 100, 3399, true],
    ['over after 2400 ms', () => undefined, 100, 3400, false],
    ['ended when the person moves', (a) => (a.moving = true), 100, 1100, false],
    ['ended when the person strays more than 2 px from the line', () => undefined, 100, 1100, false],
    ['ended when the outfit changes', (a) => (a.outfit = 'fox'), 100, 1100, false],
  ])('%s', (name, change, _x, now, live) => {
    const { hf, a } = setup();
    change(a);
    const y = name.includes('strays') ? 52.5 : 50;
    hf.update(a, 100, y, now, 0.016);
    expect(a.highFive !== null).toBe(live);
  });

  it('a person 2 px off the line keeps going', () => {
    const { hf, a } = setup();
    hf.update(a, 103, 52, 1100, 0.016);
    expect(a.highFive).not.toBeNull();
  });

  it('after it ends the offset eases away', () => {
    const { hf, a } = setup();
    hf.update(a, 100, 50, 1600, 0.6);
    hf.end(a);
    hf.update(a, 100, 50, 1670, 0.07);
    expect(a.greetingOffsetX).toBeCloseTo(6 * Math.exp(-1), 9);
  });

  it('a new high five cancels the earlier one of either person', () => {
    const { entities, hf } = setup();
    entities.set(3, createEntity(3, 140, 50, 0));
    hf.start(entities, { ...msg, a: { ...msg.b, id: 2 }, b: { ...msg.a, id: 3 } }, 2000);
    expect(entities.get(1)?.highFive?.t0).toBe(1000);
    expect(entities.get(2)?.highFive?.t0).toBe(2000);
    expect(entities.get(2)?.highFive?.partner).toBe(3);
  });

  it.each([
    [2249, []],
    [2250, [1]],
    [2335, [0.5]],
    [2420, []],
  ])('the burst at %i ms', (now, alphas) => {
    const { entities, hf } = setup();
    expect(hf.bursts(entities, now).map((b) => b.alpha)).toEqual(alphas);
  });

  it('no burst once both people left the high five', () => {
    const { entities, hf, a } = setup();
    hf.end(a);
    const b = entities.get(2);
    if (b) hf.end(b);
    expect(hf.bursts(entities, 2300)).toEqual([]);
  });
});
