// The review page's sections, in page order. Each entry takes the built
// packs (and the characters) and answers one section or a list of them:
//   { id, title, summary?, pack?, figures: [figure, ...] }
// where a figure is { file, caption, raster } (a picture drawn for the
// review, written next to the page), { file, caption, bytes } (a file copied
// there as it is) or { src, caption } (an address the service serves), and
// may carry `sizes` (display widths in CSS pixels, one picture each).
import { packSection } from './review.mjs';
import { iconsSection } from './icons.mjs';
import { charactersSection } from './characters.mjs';

export const REVIEW_SECTIONS = [
  () => iconsSection(),
  (packs, characters) => (characters ? [charactersSection(characters)] : []),
  (packs) => Object.values(packs).map(packSection),
];
