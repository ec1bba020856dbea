// The avatar manifest: the constructor's parts per layer, the palettes of
// each colour kind, the drawing order and the sheet layout of every part
// picture. Read leniently (unknown fields are ignored) but a manifest whose
// shape cannot drive the constructor is no manifest.
import { rgbOfHex, type Rgb } from './paint';

export const DETAILED_CONSTRUCTOR = 'zarn-constructor-2-20261030';
export const MANIFEST_URL = '/art/avatar/manifest.json';

export interface PartEntry {
  readonly id: string;
  readonly coversBottom: boolean;
  readonly perShape: boolean;
  readonly hairMask: boolean;
  readonly back: boolean;
}

export interface ManifestAction {
  readonly name: string;
  readonly frames: number;
  readonly fps: number;
  readonly loop: boolean;
}

export interface AvatarManifest {
  readonly version: string;
  readonly parts: ReadonlyMap<string, readonly PartEntry[]>;
  /** Kind -> palettes of five shades, darkest first. */
  readonly palettes: ReadonlyMap<string, readonly (readonly Rgb[])[]>;
  readonly order: readonly string[];
  readonly frame: readonly [number, number];
  readonly facings: number;
  readonly actions: readonly ManifestAction[];
}

/** At most this many frames per action (the sheet's columns). */
export const SHEET_COLUMNS = 8;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function positiveInteger(value: unknown, max: number): number | null {
  return typeof value === 'number' && Number.isInteger(value) && value > 0 && value <= max ? value : null;
}

function partEntry(value: unknown): PartEntry | null {
  if (!isRecord(value) || typeof value.id !== 'string' || !/^[A-Za-z0-9_-]{1,64}$/u.test(value.id)) return null;
  return {
    id: value.id,
    coversBottom: value.coversBottom === true,
    perShape: value.perShape === true,
    hairMask: value.hair_mask === true,
    back: value.back === true,
  };
}

function palette(value: unknown): Rgb[] | null {
  if (!Array.isArray(value) || value.length === 0) return null;
  const shades = value.map((shade) => (typeof shade === 'string' ? rgbOfHex(shade) : null));
  return shades.every((shade) => shade !== null) ? shades : null;
}

/** The manifest in `json`, or null when it cannot drive the constructor. */
export function parseManifest(json: unknown): AvatarManifest | null {
  if (!isRecord(json) || typeof json.version !== 'string' || !isRecord(json.parts) || !isRecord(json.palettes)) return null;
  const parts = new Map<string, PartEntry[]>();
  for (const [layer, list] of Object.entries(json.parts)) {
    if (!Array.isArray(list)) return null;
    const entries = list.map(partEntry);
    if (!entries.every((entry) => entry !== null)) return null;
    parts.set(layer, entries);
  }
  const palettes = new Map<string, Rgb[][]>();
  for (const [kind, list] of Object.entries(json.palettes)) {
    if (!Array.isArray(list)) return null;
    const entries = list.map(palette);
    if (!entries.every((entry) => entry !== null)) return null;
    palettes.set(kind, entries);
  }
  const order = json.order;
  if (!Array.isArray(order) || !order.every((layer) => typeof layer === 'string')) return null;
  const frame = json.frame;
  if (!Array.isArray(frame) || frame.length !== 2) return null;
  const width = positiveInteger(frame[0], 1024);
  const height = positiveInteger(frame[1], 1024);
  if (width === null || height === null) return null;
  if (!Array.isArray(json.directions) || json.directions.length === 0 || json.directions.length > 4) return null;
  if (!Array.isArray(json.actions) || json.actions.length === 0) return null;
  const actions: ManifestAction[] = [];
  for (const action of json.actions) {
    if (!isRecord(action) || typeof action.name !== 'string') return null;
    const frames = positiveInteger(action.frames, SHEET_COLUMNS);
    const fps = typeof action.fps === 'number' && action.fps > 0 && action.fps <= 60 ? action.fps : null;
    if (frames === null || fps === null) return null;
    actions.push({ name: action.name, frames, fps, loop: action.loop !== false });
  }
  return { version: json.version, parts, palettes, order, frame: [width, height], facings: json.directions.length, actions };
}

/** Loads the manifest once per page: a failure or a body that is not a manifest means no constructor until reload. */
export function manifestLoader(fetchJson: (url: string) => Promise<unknown>): () => Promise<AvatarManifest | null> {
  let loading: Promise<AvatarManifest | null> | undefined;
  return () => {
    loading ??= fetchJson(MANIFEST_URL).then(parseManifest, () => null);
    return loading;
  };
}
