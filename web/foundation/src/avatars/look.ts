// The constructor look (`lk`): 22 integer slots naming a part per layer and
// a colour per colour slot. Normalising makes any list drawable against a
// manifest; resolving turns colour slots into five-shade ramps.
import type { AvatarManifest } from './manifest';
import { mix, type Rgb } from './paint';

export const LOOK_SLOTS = 22;
/** Looks this short predate the face slots and get the default face parts. */
const OLD_LOOK_SLOTS = 16;

export const SLOT = {
  skin: 0,
  hair: 1,
  hairColor: 2,
  facial: 3,
  top: 4,
  topColor: 5,
  topColor2: 6,
  bottom: 7,
  bottomColor: 8,
  shoes: 9,
  shoesColor: 10,
  shoesColor2: 11,
  hat: 12,
  hatColor: 13,
  glasses: 14,
  glassesColor: 15,
  body: 16,
  eyes: 17,
  eyeColor: 18,
  brows: 19,
  mouth: 20,
  face: 21,
} as const;
export type SlotName = keyof typeof SLOT;

export type Ramp = 'primary' | 'secondary' | 'skin';

export interface LayerRule {
  readonly id: string;
  readonly group: 'face' | 'hair' | 'clothes' | 'extras';
  readonly part: SlotName;
  /** Which colour slot replaces which key ramp of the part's picture. */
  readonly recolour: Readonly<Partial<Record<Ramp, SlotName>>>;
}

export const LAYERS: readonly LayerRule[] = [
  { id: 'body', group: 'face', part: 'body', recolour: { skin: 'skin' } },
  { id: 'eyes', group: 'face', part: 'eyes', recolour: { secondary: 'eyeColor', skin: 'skin' } },
  { id: 'brows', group: 'face', part: 'brows', recolour: { primary: 'hairColor', skin: 'skin' } },
  { id: 'mouth', group: 'face', part: 'mouth', recolour: { skin: 'skin' } },
  { id: 'face', group: 'face', part: 'face', recolour: { skin: 'skin' } },
  { id: 'hair', group: 'hair', part: 'hair', recolour: { primary: 'hairColor', skin: 'skin' } },
  { id: 'facial_hair', group: 'hair', part: 'facial', recolour: { primary: 'hairColor' } },
  { id: 'top', group: 'clothes', part: 'top', recolour: { primary: 'topColor', secondary: 'topColor2', skin: 'skin' } },
  { id: 'bottom', group: 'clothes', part: 'bottom', recolour: { primary: 'bottomColor', skin: 'skin' } },
  { id: 'shoes', group: 'clothes', part: 'shoes', recolour: { primary: 'shoesColor', secondary: 'shoesColor2', skin: 'skin' } },
  { id: 'hat', group: 'extras', part: 'hat', recolour: { primary: 'hatColor' } },
  { id: 'glasses', group: 'extras', part: 'glasses', recolour: { primary: 'glassesColor' } },
];

/** Colour slots and the palette kind each takes its palettes from. */
export const COLOUR_SLOTS: Readonly<Partial<Record<SlotName, string>>> = {
  skin: 'skin',
  hairColor: 'hair',
  eyeColor: 'eyes',
  topColor: 'cloth',
  topColor2: 'cloth',
  bottomColor: 'cloth',
  shoesColor: 'cloth',
  shoesColor2: 'cloth',
  hatColor: 'cloth',
  glassesColor: 'cloth',
};

export const CUSTOM_MIN = 64;
export const CUSTOM_MAX = 64 + 4095;

const DEFAULT_FACE: readonly (readonly [SlotName, string, string])[] = [
  ['eyes', 'eyes', 'classic'],
  ['brows', 'brows', 'soft'],
  ['mouth', 'mouth', 'smile'],
  ['face', 'face', 'default'],
];

function layerOfSlot(slot: SlotName): string | undefined {
  return LAYERS.find((layer) => layer.part === slot)?.id;
}

function wrap(value: number, size: number): number {
  return size <= 0 ? 0 : ((value % size) + size) % size;
}

export function isCustomColour(value: number): boolean {
  return value >= CUSTOM_MIN && value <= CUSTOM_MAX;
}

/** The 12-bit colour r, g, b (0 to 15 each) as a colour slot value. */
export function customColour(r: number, g: number, b: number): number {
  return CUSTOM_MIN + r * 256 + g * 16 + b;
}

/** Every slot drawable against the manifest: padded, old looks given a face, parts and palette indices wrapped. */
export function normaliseLook(look: readonly number[], manifest: AvatarManifest): number[] {
  const slots = Array.from({ length: LOOK_SLOTS }, (_, index) => {
    const value = look[index];
    return typeof value === 'number' && Number.isFinite(value) ? Math.trunc(value) : 0;
  });
  if (look.length <= OLD_LOOK_SLOTS) {
    for (const [slot, layer, id] of DEFAULT_FACE) {
      const found = manifest.parts.get(layer)?.findIndex((part) => part.id === id) ?? -1;
      slots[SLOT[slot]] = Math.max(found, 0);
    }
  }
  for (const name of Object.keys(SLOT) as SlotName[]) {
    const index = SLOT[name];
    const value = slots[index] ?? 0;
    const layer = layerOfSlot(name);
    const kind = COLOUR_SLOTS[name];
    if (layer !== undefined) slots[index] = wrap(value, manifest.parts.get(layer)?.length ?? 0);
    else if (kind !== undefined && !isCustomColour(value)) slots[index] = wrap(value, paletteList(manifest, kind).length);
  }
  return slots;
}

const SHADOW: Rgb = [0x23, 0x23, 0x39];
const WHITE: Rgb = [255, 255, 255];

/** A custom colour value as its five shades, darkest first. */
export function customShades(value: number): Rgb[] {
  const bits = value - CUSTOM_MIN;
  const base: Rgb = [((bits >> 8) & 15) * 17, ((bits >> 4) & 15) * 17, (bits & 15) * 17];
  return [mix(base, SHADOW, 0.62), mix(base, SHADOW, 0.4), mix(base, SHADOW, 0.18), base, mix(base, WHITE, 0.35)];
}

function paletteList(manifest: AvatarManifest, kind: string): readonly (readonly Rgb[])[] {
  return manifest.palettes.get(kind) ?? manifest.palettes.get('cloth') ?? [];
}

/** The five shades a colour slot value stands for (an unknown palette index: the first cloth palette). */
export function shadesOf(value: number, kind: string, manifest: AvatarManifest): readonly Rgb[] {
  if (isCustomColour(value)) return customShades(value);
  return paletteList(manifest, kind)[value] ?? manifest.palettes.get('cloth')?.[0] ?? [];
}

/** The cache key of a look: its slots joined with ",". */
export function lookKey(look: readonly number[]): string {
  return look.join(',');
}

/** The nearest custom colour slot value to a #rrggbb colour (4 bits per channel). */
export function customColourOfHex(hex: string): number | null {
  const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/iu.exec(hex);
  if (match === null) return null;
  const [r, g, b] = match.slice(1, 4).map((part) => Math.round(Number.parseInt(part, 16) / 17));
  return customColour(r ?? 0, g ?? 0, b ?? 0);
}

/** A custom colour slot value as #rrggbb. */
export function hexOfCustomColour(value: number): string {
  const bits = value - CUSTOM_MIN;
  return `#${[(bits >> 8) & 15, (bits >> 4) & 15, bits & 15].map((channel) => (channel * 17).toString(16).padStart(2, '0')).join('')}`;
}

/** A look with one slot moved `by` steps through `count` choices (a fresh 22-slot list). */
export function stepSlot(look: readonly number[], slot: number, by: number, count: number): number[] {
  const next = Array.from({ length: LOOK_SLOTS }, (_, index) => look[index] ?? 0);
  next[slot] = wrap((next[slot] ?? 0) + by, count);
  return next;
}

/** A look with one slot set (a fresh 22-slot list). */
export function withSlot(look: readonly number[], slot: number, value: number): number[] {
  const next = Array.from({ length: LOOK_SLOTS }, (_, index) => look[index] ?? 0);
  next[slot] = value;
  return next;
}
