// The camera's arithmetic: the world scale for a screen and zoom, zoom
// steps, where the camera stands so the member is centred and the map (or
// the shown storey) covers the screen, and pixel snapping.
import type { Theme } from '@zarn/contract';

export const CELL = 16;

export interface Screen {
  readonly width: number;
  readonly height: number;
  /** Device pixels per CSS pixel the renderer uses. */
  readonly resolution: number;
}

const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));

/** The scale a zoom of 1 starts from. */
export function baseScale(theme: Theme, screen: Screen): number {
  if (theme === 'classic') return Math.max(2, Math.floor(Math.min(screen.width / 320, screen.height / 200)));
  return Math.min(screen.width / 800, screen.height / 450) * screen.resolution;
}

/** World pixels to screen (CSS) pixels. Outside classic, S × resolution is an even number of device pixels. */
export function worldScale(theme: Theme, screen: Screen, zoom: number): number {
  const base = baseScale(theme, screen);
  if (theme === 'classic') return clamp(Math.round(base * zoom), 1, 6);
  const step = clamp(Math.round((base * zoom) / 2), 1, 8);
  return (step * 2) / screen.resolution;
}

/** The zoom after one step in (+1) or out (-1). */
export function zoomAfterStep(theme: Theme, screen: Screen, zoom: number, direction: number): number {
  const scale = worldScale(theme, screen, zoom);
  const base = baseScale(theme, screen);
  const step =
    theme === 'classic'
      ? clamp(Math.round(scale) + Math.sign(direction), 1, 6)
      : clamp(Math.round((scale * screen.resolution) / 2) + Math.sign(direction), 1, 8);
  const target = theme === 'classic' ? step : step * 2;
  return clamp(target / base, 0.05, 20);
}

/** The wheel adds its deltas up and steps once per 80 units; negative zooms in. */
export class WheelZoom {
  private sum = 0;

  /** The steps to take for this delta (+ in, - out). */
  add(delta: number): number {
    this.sum += delta;
    let steps = 0;
    while (this.sum <= -80) {
      this.sum += 80;
      steps += 1;
    }
    while (this.sum >= 80) {
      this.sum -= 80;
      steps -= 1;
    }
    return steps;
  }
}

export interface CameraInput {
  /** The point to centre (world pixels). */
  readonly focusX: number;
  readonly focusY: number;
  readonly scale: number;
  readonly screenWidth: number;
  readonly screenHeight: number;
  /** Width covered by a side panel on the right. */
  readonly insetRight: number;
  /** Map width in world pixels. */
  readonly mapWidth: number;
  /** The shown storey's rows in world pixels [top, bottom). */
  readonly bandTop: number;
  readonly bandBottom: number;
  readonly resolution: number;
}

/**
 * The world layer's offset on screen (screen = world × scale + offset): the
 * focus centred in the screen left of the inset; a narrow map or a short
 * storey centred in the whole screen, else kept covering it.
 */
export function cameraOffset(c: CameraInput): { x: number; y: number } {
  const viewWidth = Math.max(1, c.screenWidth - c.insetRight);
  let x = viewWidth / 2 - c.focusX * c.scale;
  let y = c.screenHeight / 2 - c.focusY * c.scale;
  const mapW = c.mapWidth * c.scale;
  if (mapW <= c.screenWidth) x = (c.screenWidth - mapW) / 2;
  else x = clamp(x, c.screenWidth - mapW, 0);
  const bandH = (c.bandBottom - c.bandTop) * c.scale;
  const top = -c.bandTop * c.scale;
  if (bandH <= c.screenHeight) y = top + (c.screenHeight - bandH) / 2;
  else y = clamp(y, top - (bandH - c.screenHeight), top);
  const device = Math.max(1, c.resolution);
  // (+ 0 turns a rounded -0 into 0.)
  return { x: Math.round(x * device) / device + 0, y: Math.round(y * device) / device + 0 };
}

/** Sprite positions: whole world pixels in classic, whole device pixels otherwise. */
export function snap(v: number, theme: Theme, scale: number, resolution: number): number {
  if (theme === 'classic') return Math.round(v);
  const unit = scale * resolution;
  return unit > 0 ? Math.round(v * unit) / unit : v;
}
