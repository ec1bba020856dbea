// @vitest-environment happy-dom
import { Container } from 'pixi.js';
import { describe, expect, it } from 'vitest';
import { BAND, DepthBands } from './depthBands';

// What the renderer draws: the bands in turn, each sorted by its children's keys.
const drawn = (bands: DepthBands): Container[] =>
  bands.view.children.flatMap((band) => {
    band.sortChildren();
    return [...band.children];
  });

// A small pseudo-random source, so a failing walk can be replayed.
const random = (seed: number) => () => {
  seed = (seed * 1103515245 + 12345) % 2 ** 31;
  return seed / 2 ** 31;
};

describe('depth bands of the entity layer', () => {
  it('draws everyone in key order while people walk across bands, furniture stays and people leave', () => {
    const next = random(7);
    const bands = new DepthBands();
    const keys = new Map<Container, number>();
    const furniture = Array.from({ length: 40 }, () => new Container());
    furniture.forEach((piece, i) => {
      keys.set(piece, (i * 37) % (BAND * 6));
      bands.place(piece, keys.get(piece) ?? 0);
    });
    const people = Array.from({ length: 30 }, () => new Container());
    for (let step = 0; step < 300; step++) {
      for (const person of people) {
        if (person.destroyed) continue;
        const key = Math.max(-20, (keys.get(person) ?? next() * BAND * 6) + (next() - 0.5) * 24);
        keys.set(person, key);
        bands.place(person, key);
      }
      if (step === 150) {
        const leaving = people[3];
        if (leaving) {
          bands.remove(leaving);
          leaving.destroy();
          keys.delete(leaving);
        }
      }
      bands.commit();
      const order = drawn(bands);
      expect(order).toHaveLength(keys.size);
      const drawnKeys = order.map((child) => keys.get(child) ?? Number.NaN);
      for (let i = 1; i < drawnKeys.length; i++) expect(drawnKeys[i]).toBeGreaterThanOrEqual(drawnKeys[i - 1] ?? -Infinity);
    }
  });

  it('reorders only the band in which two people pass each other', () => {
    const bands = new DepthBands();
    const [a, b, c, d] = [new Container(), new Container(), new Container(), new Container()];
    bands.place(a, 10);
    bands.place(b, 20);
    bands.place(c, BAND + 10);
    bands.place(d, BAND + 20);
    expect(bands.commit()).toBe(true);
    drawn(bands);
    const [near, far] = bands.view.children;
    // a walks past b; c and d move without passing each other.
    bands.place(a, 25);
    bands.place(c, BAND + 12);
    expect(bands.commit()).toBe(true);
    expect([near?.sortDirty, far?.sortDirty]).toEqual([true, false]);
    expect(drawn(bands)).toEqual([b, a, c, d]);
    // Moving without passing anyone hands nothing over.
    bands.place(a, 26);
    expect(bands.commit()).toBe(false);
  });

  it('keeps the bands in key order whatever order they are first needed in', () => {
    const bands = new DepthBands();
    const pieces = [5, 2, 9, 0, 7].map((band) => {
      const piece = new Container();
      bands.place(piece, band * BAND + 1);
      return [band, piece] as const;
    });
    const byBand = [...pieces].sort((x, y) => x[0] - y[0]).map(([, piece]) => piece);
    expect(drawn(bands)).toEqual(byBand);
  });
});
