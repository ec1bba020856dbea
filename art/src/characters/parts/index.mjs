// Every constructor layer with its parts, in the manifest's order of layers.
import { FACE_LAYERS } from './face.mjs';
import { HAIR_LAYERS } from './hair.mjs';
import { CLOTHES_LAYERS } from './clothes.mjs';
import { EXTRA_LAYERS } from './extras.mjs';

export const LAYERS = { ...FACE_LAYERS, ...HAIR_LAYERS, ...CLOTHES_LAYERS, ...EXTRA_LAYERS };

// Drawing order, back to front (the hair's back picture goes under all).
export const ORDER = ['body', 'face', 'eyes', 'mouth', 'brows', 'bottom', 'shoes', 'top', 'facial_hair', 'hair', 'glasses', 'hat'];

// Parts without a picture: the page skips these ids.
export const EMPTY_PARTS = new Set(['none', 'bald']);

export function part(layer, id) {
  const found = LAYERS[layer].find((p) => p.id === id);
  if (!found) throw new Error(`no ${layer} part ${id}`);
  return found;
}
