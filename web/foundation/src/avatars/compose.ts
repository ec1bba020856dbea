// Composing a constructor look: each layer's part picture recoloured from
// the look's colours and stacked in the manifest's order into one sheet
// (column = frame, row = action × facings + facing).
import { LAYERS, COLOUR_SLOTS, SLOT, shadesOf, type LayerRule, type Ramp } from './look';
import { SHEET_COLUMNS, type AvatarManifest, type PartEntry } from './manifest';
import { context2d, READ_BACK, type Box, type CanvasFactory, type PaintCanvas, type Picture, type Rgb } from './paint';
import { recolourTable } from './recolour';

export interface ComposeDeps {
  readonly createCanvas: CanvasFactory;
  /** A part picture by address; null when it is missing (it is then skipped). */
  readonly picture: (url: string) => Promise<Picture | null>;
  /** Lets the page breathe between layers (a long sheet is many milliseconds per layer). */
  readonly pause?: () => Promise<void>;
}

const INVISIBLE = new Set(['none', 'bald']);

export function partUrl(manifest: AvatarManifest, layer: string, name: string): string {
  return `/art/avatar/parts/${layer}/${name}.png?v=${encodeURIComponent(manifest.version)}`;
}

export function sheetSize(manifest: AvatarManifest): [number, number] {
  return [manifest.frame[0] * SHEET_COLUMNS, manifest.frame[1] * manifest.actions.length * manifest.facings];
}

interface LayerPlan {
  readonly layer: string;
  readonly names: readonly string[];
  readonly recolour: ReadonlyMap<number, Rgb>;
}

function partOf(manifest: AvatarManifest, layer: string, index: number): PartEntry | undefined {
  return manifest.parts.get(layer)?.[index];
}

function colourMap(rule: LayerRule, slots: readonly number[], manifest: AvatarManifest): Map<number, Rgb> {
  const map: Partial<Record<Ramp, readonly Rgb[]>> = {};
  for (const [ramp, slot] of Object.entries(rule.recolour) as [Ramp, keyof typeof SLOT][]) {
    map[ramp] = shadesOf(slots[SLOT[slot]] ?? 0, COLOUR_SLOTS[slot] ?? 'cloth', manifest);
  }
  return recolourTable(map);
}

/** What to draw for a normalised look: the layers in drawing order with their picture names (first that loads wins). */
export function planLook(manifest: AvatarManifest, slots: readonly number[]) {
  const chosen = new Map<string, PartEntry>();
  for (const rule of LAYERS) {
    const part = partOf(manifest, rule.id, slots[SLOT[rule.part]] ?? 0);
    if (part !== undefined) chosen.set(rule.id, part);
  }
  if (chosen.get('top')?.coversBottom === true) chosen.delete('bottom');
  const body = chosen.get('body')?.id;
  const firstOf = (layer: string) => manifest.parts.get(layer)?.[0]?.id;

  const layers: LayerPlan[] = [];
  const hair = chosen.get('hair');
  const hairRule = LAYERS.find((rule) => rule.id === 'hair');
  if (hair?.back === true && hairRule !== undefined && !INVISIBLE.has(hair.id)) {
    layers.push({ layer: 'hair', names: [`${hair.id}__back`], recolour: colourMap(hairRule, slots, manifest) });
  }
  for (const layer of manifest.order) {
    const rule = LAYERS.find((candidate) => candidate.id === layer);
    const part = chosen.get(layer);
    if (rule === undefined || part === undefined || INVISIBLE.has(part.id)) continue;
    const name = part.perShape && body !== undefined ? `${part.id}__${body}` : part.id;
    // A missing body or face picture uses the first part of its layer.
    const fallback = layer === 'body' || layer === 'face' ? firstOf(layer) : undefined;
    const names = fallback !== undefined && fallback !== part.id ? [name, fallback] : [name];
    layers.push({ layer, names, recolour: colourMap(rule, slots, manifest) });
  }
  const hat = chosen.get('hat');
  const hairMask = hat?.hairMask === true ? `${hat.id}__hair_mask` : null;
  return { layers, hairMask };
}

async function firstPicture(deps: ComposeDeps, manifest: AvatarManifest, layer: string, names: readonly string[]) {
  for (const name of names) {
    const picture = await deps.picture(partUrl(manifest, layer, name));
    if (picture !== null) return picture;
  }
  return null;
}

/** A picture's pixels over `area` (drawn through a scratch canvas, as pictures may be bitmaps). */
function pixelsOf(picture: Picture, area: Box, scratch: PaintCanvas): Uint8ClampedArray {
  const paint = context2d(scratch, READ_BACK);
  paint.clearRect(0, 0, area.w, area.h);
  paint.drawImage(picture, -area.x, -area.y);
  return paint.getImageData(0, 0, area.w, area.h).data;
}

// Source-over of one recoloured layer onto the sheet's pixels; `mask` (the
// hat's hair mask) first takes its alpha away from the layer.
function stackLayer(
  target: Uint8ClampedArray,
  layer: Uint8ClampedArray,
  recolour: ReadonlyMap<number, Rgb>,
  mask: Uint8ClampedArray | null,
): void {
  // Most of a sheet is empty: a fully transparent pixel reads as one zero word.
  const words = new Uint32Array(layer.buffer, layer.byteOffset, layer.length >> 2);
  for (let i = 0; i < words.length; i++) {
    if (words[i] === 0) continue;
    const at = i << 2;
    let alpha = layer[at + 3] ?? 0;
    if (alpha === 0) continue;
    if (mask !== null) alpha = Math.round((alpha * (255 - (mask[at + 3] ?? 0))) / 255);
    if (alpha === 0) continue;
    let r = layer[at] ?? 0;
    let g = layer[at + 1] ?? 0;
    let b = layer[at + 2] ?? 0;
    const swap = recolour.get((r << 16) | (g << 8) | b);
    if (swap !== undefined) [r, g, b] = swap;
    const below = target[at + 3] ?? 0;
    if (alpha === 255 || below === 0) {
      target[at] = r;
      target[at + 1] = g;
      target[at + 2] = b;
      target[at + 3] = alpha;
      continue;
    }
    const a = alpha / 255;
    const d = (below / 255) * (1 - a);
    const out = a + d;
    target[at] = Math.round((r * a + (target[at] ?? 0) * d) / out);
    target[at + 1] = Math.round((g * a + (target[at + 1] ?? 0) * d) / out);
    target[at + 2] = Math.round((b * a + (target[at + 2] ?? 0) * d) / out);
    target[at + 3] = Math.round(out * 255);
  }
}

/** The sheet of a normalised look (or the `rect` part of it), smoothing off. */
export async function composeLook(manifest: AvatarManifest, slots: readonly number[], deps: ComposeDeps, rect?: Box): Promise<PaintCanvas> {
  const [sheetWidth, sheetHeight] = sheetSize(manifest);
  const area = rect ?? { x: 0, y: 0, w: sheetWidth, h: sheetHeight };
  const plan = planLook(manifest, slots);
  const pictures = await Promise.all(plan.layers.map((layer) => firstPicture(deps, manifest, layer.layer, layer.names)));
  const mask = plan.hairMask === null ? null : await deps.picture(partUrl(manifest, 'hat', plan.hairMask));

  // Layers are stacked in one pixel buffer: one read per picture and one write for the sheet.
  const result = deps.createCanvas(area.w, area.h);
  // Packing reads the sheet back.
  const target = context2d(result, READ_BACK);
  const sheet = target.createImageData(area.w, area.h);
  const scratch = deps.createCanvas(area.w, area.h);
  const maskPixels = mask === null ? null : pixelsOf(mask, area, scratch);
  for (const [index, layer] of plan.layers.entries()) {
    const picture = pictures[index];
    if (picture === null || picture === undefined) continue;
    stackLayer(sheet.data, pixelsOf(picture, area, scratch), layer.recolour, layer.layer === 'hair' ? maskPixels : null);
    await deps.pause?.();
  }
  target.putImageData(sheet, 0, 0);
  return result;
}
