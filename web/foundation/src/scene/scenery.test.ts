import type { MapRecord } from '@zarn/contract';
import { describe, expect, it } from 'vitest';
import type { SceneryPiece } from '../art/sceneArt';
import { lookKey, piecesOnMap } from './scenery';

const piece = (x: number, y: number, width = 16, height = 16): SceneryPiece => ({
  canvas: {} as OffscreenCanvas,
  x,
  y,
  width,
  height,
  depth: y + height,
  low: false,
  prop: 0,
  role: 'prop',
});

describe('piecesOnMap', () => {
  it.each([
    ['inside', piece(16, 16), true],
    ['overlapping the left edge', piece(-8, 16), true],
    ['wholly left of the map', piece(-16, 16), false],
    ['wholly below the map', piece(16, 160), false],
    ['right of the map', piece(160, 0), false],
    ['with no size', piece(16, 16, 0, 16), false],
  ])('a piece %s is drawn: %s', (_what, p, drawn) => {
    expect(piecesOnMap([p], { w: 10, h: 10 }).length).toBe(drawn ? 1 : 0);
  });
});

describe('lookKey', () => {
  const map: MapRecord = {
    w: 4,
    h: 4,
    walls: ['....', '....', '....', '....'],
    props: [{ t: 'desk', x: 1, y: 1, label: 'A', assign: 3 }],
    areas: [{ id: 'r', name: 'Room', kind: 'room', x: 0, y: 0, w: 2, h: 2, access: { mode: 'open' } }],
    spawn: { x: 0, y: 0 },
  };
  const key = lookKey(map, true, 'studio');
  const [area] = map.areas as [MapRecord['areas'][number]];
  const [desk] = map.props as [MapRecord['props'][number]];

  it.each([
    ['an area renamed', { ...map, areas: [{ ...area, name: 'Hall' }] }],
    ['access changed', { ...map, areas: [{ ...area, access: { mode: 'admins' as const } }] }],
    ['a desk labelled and assigned anew', { ...map, props: [{ ...desk, label: 'B', assign: 4 }] }],
    ['derived solid cells', { ...map, solid: ['####'] }],
  ])('%s keeps the picture', (_what, changed) => {
    expect(lookKey(changed, true, 'studio')).toBe(key);
  });

  it.each([
    ['a desk moved', { ...map, props: [{ ...desk, x: 2 }] }],
    ['a wall added', { ...map, walls: ['#...', '....', '....', '....'] }],
    ['an area resized', { ...map, areas: [{ ...area, w: 3 }] }],
  ])('%s bakes again', (_what, changed) => {
    expect(lookKey(changed, true, 'studio')).not.toBe(key);
  });

  it('bakes again when the pack becomes ready or changes', () => {
    expect(lookKey(map, false, 'studio')).not.toBe(key);
    expect(lookKey(map, true, 'oak')).not.toBe(key);
  });
});
