// Composing a constructor look: each layer's part picture recoloured from
// the look's colours and stacked in the manifest's order into one sheet
// (column = frame, row = action × facings + facing).
import { LAYERS, COLOUR_SLOTS, SLOT, shadesOf, type LayerSpec, type Ramp } from './look';
import { SHEET_COLUMNS, type AvatarManifest, type PartEntry } from './manifest';
import { context2d, type Box, type CanvasFactory, type PaintCanvas, type Picture, type Rgb } from './paint';
import { recolourPixels, recolourTable } from './recolour';

export interface ComposeDeps {
  readonly createCanvas: CanvasFactory;
  /** A part picture by address; null when it is missing (it is then skipped). */
  readonly picture: (url: string) => Promise<Picture | null>;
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

function colourMap(spec: LayerSpec, slots: readonly number[], manifest: AvatarManifest): Map<number, Rgb> {
  const map: Partial<Record<Ramp, readonly Rgb[]>> = {};
  for (const [ramp, slot] of Object.entries(spec.recolour) as [Ramp, keyof typeof SLOT][]) {
    map[ramp] = shadesOf(slots[SLOT[slot]] ?? 0, COLOUR_SLOTS[slot] ?? 'cloth', manifest);
  }
  return recolourTable(map);
}

/** What to draw for a normalised look: the layers in drawing order with their picture names (first that loads wins). */
export function planLook(manifest: AvatarManifest, slots: readonly number[]) {
  const chosen = new Map<string, PartEntry>();
  for (const spec of LAYERS) {
    const part = partOf(manifest, spec.id, slots[SLOT[spec.part]] ?? 0);
    if (part !== undefined) chosen.set(spec.id, part);
  }
  if (chosen.get('top')?.coversBottom === true) chosen.delete('bottom');
  const body = chosen.get('body')?.id;
  const firstOf = (layer: string) => manifest.parts.get(layer)?.[0]?.id;

  const layers: LayerPlan[] = [];
  const hair = chosen.get('hair');
  const hairSpec = LAYERS.find((spec) => spec.id === 'hair');
  if (hair?.back === true && hairSpec !== undefined && !INVISIBLE.has(hair.id)) {
    layers.push({ layer: 'hair', names: [`${hair.id}__back`], recolour: colourMap(hairSpec, slots, manifest) });
  }
  for (const layer of manifest.order) {
    const spec = LAYERS.find((candidate) => candidate.id === layer);
    const part = chosen.get(layer);
    if (spec === undefined || part === undefined || INVISIBLE.has(part.id)) continue;
    const name = part.perShape && body !== undefined ? `${part.id}__${body}` : part.id;
    // A missing body or face picture uses the first part of its layer.
    const fallback = layer === 'body' || layer === 'face' ? firstOf(layer) : undefined;
    const names = fallback !== undefined && fallback !== part.id ? [name, fallback] : [name];
    layers.push({ layer, names, recolour: colourMap(spec, slots, manifest) });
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

/** The sheet of a normalised look (or the `rect` part of it), smoothing off. */
export async function composeLook(manifest: AvatarManifest, slots: readonly number[], deps: ComposeDeps, rect?: Box): Promise<PaintCanvas> {
  const [sheetWidth, sheetHeight] = sheetSize(manifest);
  const area = rect ?? { x: 0, y: 0, w: sheetWidth, h: sheetHeight };
  const plan = planLook(manifest, slots);
  const pictures = await Promise.all(plan.layers.map((layer) => firstPicture(deps, manifest, layer.layer, layer.names)));
  const mask = plan.hairMask === null ? null : await deps.picture(partUrl(manifest, 'hat', plan.hairMask));

  const result = deps.createCanvas(area.w, area.h);
  const target = context2d(result);
  target.imageSmoothingEnabled = false;
  const scratch = deps.createCanvas(area.w, area.h);
  const work = context2d(scratch);
  work.imageSmoothingEnabled = false;
  plan.layers.forEach((layer, index) => {
    const picture = pictures[index];
    if (picture === null || picture === undefined) return;
    work.globalCompositeOperation = 'source-over';
    work.clearRect(0, 0, area.w, area.h);
    work.drawImage(picture, -area.x, -area.y);
    if (layer.recolour.size > 0) {
      const pixels = work.getImageData(0, 0, area.w, area.h);
      recolourPixels(pixels.data, layer.recolour);
      work.putImageData(pixels, 0, 0);
    }
    // The hat's mask cuts the hair (front and back) under it.
    if (mask !== null && layer.layer === 'hair') {
      work.globalCompositeOperation = 'destination-out';
      work.drawImage(mask, -area.x, -area.y);
      work.globalCompositeOperation = 'source-over';
    }
    target.drawImage(scratch as CanvasImageSource, 0, 0);
  });
  return result;
}
