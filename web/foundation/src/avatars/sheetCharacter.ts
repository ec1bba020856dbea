// Characters drawn ahead of time (supplied outfits and collection items):
// each action lists, per facing, frame entries [x, y, w, h, trim x, trim y]
// on the sheet; the texture's original size is the character's cell.
import type { Texture } from 'pixi.js';
import type { Animation, Character } from './character';
import { usable } from './pack';
import type { Picture, TextureKit, TextureSheet } from './paint';

export type FrameEntry = readonly [number, number, number, number, number, number];

export interface SheetAction {
  readonly fps: number;
  readonly loop: boolean;
  readonly frames: readonly (readonly FrameEntry[])[];
  readonly frameTimesMs?: readonly number[];
  readonly durationMs?: number;
  /** Drawn from the entry's second (greeting) sheet. */
  readonly greeting?: boolean;
}

export interface SheetStanding {
  readonly cell: readonly [number, number];
  readonly anchor: readonly [number, number];
  readonly worldWidth: number;
  readonly required: readonly string[];
}

export interface SheetCharacter {
  readonly character: Character;
  readonly sheets: readonly TextureSheet[];
}

function isFrame(value: unknown): value is FrameEntry {
  return Array.isArray(value) && value.length === 6 && value.every((n) => typeof n === 'number' && Number.isFinite(n) && n >= 0);
}

/** Lenient reading of an action table; malformed actions are left out. */
export function readActions(value: unknown): Record<string, SheetAction> {
  const actions: Record<string, SheetAction> = {};
  if (typeof value !== 'object' || value === null) return actions;
  for (const [name, raw] of Object.entries(value as Record<string, unknown>)) {
    if (typeof raw !== 'object' || raw === null) continue;
    const action = raw as Record<string, unknown>;
    const frames = action.frames;
    if (typeof action.fps !== 'number' || !(action.fps > 0) || !Array.isArray(frames)) continue;
    if (!frames.every((facing) => Array.isArray(facing) && facing.every(isFrame))) continue;
    const times =
      Array.isArray(action.frameTimesMs) && action.frameTimesMs.every((n) => typeof n === 'number') ? action.frameTimesMs : undefined;
    actions[name] = {
      fps: action.fps,
      loop: action.loop !== false,
      frames: frames,
      ...(times !== undefined ? { frameTimesMs: times } : {}),
      ...(typeof action.durationMs === 'number' ? { durationMs: action.durationMs } : {}),
      ...(action.greeting === true ? { greeting: true } : {}),
    };
  }
  return actions;
}

/** The character of a drawn sheet (and its greeting sheet); null without the required actions. */
export function sheetCharacter(
  actions: Readonly<Record<string, SheetAction>>,
  pictures: { readonly main: Picture; readonly greeting?: Picture | null },
  standing: SheetStanding,
  kit: TextureKit,
): SheetCharacter | null {
  const main = kit.sheet(pictures.main, false);
  const greeting = pictures.greeting ? kit.sheet(pictures.greeting, false) : null;
  const animations = new Map<string, Animation>();
  for (const [name, action] of Object.entries(actions)) {
    const sheet = action.greeting === true ? greeting : main;
    if (sheet === null) continue;
    const frames = action.frames.map((facing): Texture[] =>
      facing.map(([x, y, w, h, tx, ty]) => sheet.frame({ x, y, w, h }, standing.cell, [tx, ty])),
    );
    animations.set(name, {
      fps: action.fps,
      loop: action.loop,
      frames,
      ...(action.frameTimesMs !== undefined ? { frameTimesMs: action.frameTimesMs } : {}),
      ...(action.durationMs !== undefined ? { durationMs: action.durationMs } : {}),
    });
  }
  const sheets = greeting === null ? [main] : [main, greeting];
  if (!usable(animations, standing.required)) {
    for (const sheet of sheets) sheet.destroy();
    return null;
  }
  return { character: { animations, cell: standing.cell, anchor: standing.anchor, worldWidth: standing.worldWidth }, sheets };
}
