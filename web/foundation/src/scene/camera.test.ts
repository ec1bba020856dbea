import { describe, expect, it } from 'vitest';
import { cameraOffset, snap, WheelZoom, worldScale, zoomAfterStep, type CameraInput } from './camera';

const base: CameraInput = {
  focusX: 100,
  focusY: 100,
  scale: 2,
  screenWidth: 800,
  screenHeight: 450,
  insetRight: 0,
  mapWidth: 1600,
  bandTop: 0,
  bandBottom: 1600,
  resolution: 1,
};

describe('cameraOffset', () => {
  it('centres a map narrower than the screen horizontally, wherever the member stands', () => {
    for (const focusX of [0, 50, 150]) {
      const { x } = cameraOffset({ ...base, mapWidth: 160, focusX });
      // 160 world px at scale 2 = 320 screen px, centred in 800.
      expect(x).toBe(240);
    }
  });

  it('centres a storey shorter than the screen vertically and shows none of the storeys around it', () => {
    // The storey spans rows 20..25 (world y 320..400): 160 screen px high.
    const { y } = cameraOffset({ ...base, bandTop: 320, bandBottom: 400, focusY: 330 });
    const top = 320 * 2 + y;
    const bottom = 400 * 2 + y;
    expect(top).toBe((450 - 160) / 2);
    expect(bottom).toBe(450 - (450 - 160) / 2);
  });

  it.each([
    // what, patch, expected offset
    ['the member in the middle of a big map is centred', { focusX: 800, focusY: 800 }, { x: 400 - 1600, y: 225 - 1600 }],
    ['near the top-left corner the map still covers the screen', { focusX: 10, focusY: 10 }, { x: 0, y: 0 }],
    ['near the bottom-right corner the map still covers the screen', { focusX: 1590, focusY: 1590 }, { x: 800 - 3200, y: 450 - 3200 }],
    [
      'a right panel moves the centre into the remaining width',
      { focusX: 800, focusY: 800, insetRight: 200 },
      { x: 300 - 1600, y: 225 - 1600 },
    ],
    ['a tall storey is kept covering the screen within its band', { bandTop: 320, bandBottom: 960, focusY: 330 }, { x: 0, y: -640 }],
  ])('%s', (_what, patch, expected) => {
    expect(cameraOffset({ ...base, ...patch })).toEqual(expected);
  });

  it('rounds to whole device pixels', () => {
    const { x } = cameraOffset({ ...base, focusX: 800.3, resolution: 2 });
    expect(x * 2).toBe(Math.round(x * 2));
  });
});

describe('world scale and zoom', () => {
  it.each([
    // theme, width, height, resolution, zoom, scale
    ['classic', 1280, 800, 1, 1, 4],
    ['classic', 320, 200, 1, 1, 2],
    ['classic', 1280, 800, 1, 10, 6],
    ['studio', 1600, 900, 1, 1, 2],
    ['studio', 1600, 900, 2, 1, 2],
    ['studio', 800, 450, 1.5, 1, 4 / 3],
    ['studio', 800, 450, 1, 0.01, 2],
  ] as const)('%s on %i × %i at density %d and zoom %d is %d', (theme, width, height, resolution, zoom, scale) => {
    const s = worldScale(theme, { width, height, resolution }, zoom);
    expect(s).toBeCloseTo(scale, 6);
    if (theme !== 'classic') expect((s * resolution) % 2).toBeCloseTo(0, 6);
  });

  it('steps the scale by one allowed step each way and stops at the ends', () => {
    const screen = { width: 1600, height: 900, resolution: 1 };
    let zoom = 1;
    const seen = [worldScale('studio', screen, zoom)];
    for (let i = 0; i < 10; i++) {
      zoom = zoomAfterStep('studio', screen, zoom, 1);
      seen.push(worldScale('studio', screen, zoom));
    }
    expect(seen).toEqual([2, 4, 6, 8, 10, 12, 14, 16, 16, 16, 16]);
    for (let i = 0; i < 10; i++) zoom = zoomAfterStep('studio', screen, zoom, -1);
    expect(worldScale('studio', screen, zoom)).toBe(2);
    const classic = { width: 1280, height: 800, resolution: 1 };
    expect(worldScale('classic', classic, zoomAfterStep('classic', classic, 1, 1))).toBe(5);
  });

  it('takes one wheel step per 80 units, either way', () => {
    const wheel = new WheelZoom();
    expect([wheel.add(-50), wheel.add(-50), wheel.add(-100), wheel.add(240), wheel.add(10)]).toEqual([0, 1, 1, -2, 0]);
  });

  it('snaps to world pixels in classic and to device pixels elsewhere', () => {
    expect(snap(10.4, 'classic', 4, 1)).toBe(10);
    expect(snap(10.3, 'studio', 2, 2)).toBe(10.25);
  });
});
