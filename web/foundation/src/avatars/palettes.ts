// The basic palettes of the simple look fields (`sk`, `hc`, `sh`, `pa`) and
// the supplied outfits; out-of-range indices fall back to index 0.
export const SKIN = ['#f8d8b8', '#ecc09a', '#d09868', '#a87048', '#7c4e30', '#523222'] as const;
export const HAIR = ['#3c2e48', '#5a3a28', '#8a5a30', '#e0b040', '#c04830', '#9a9aa8', '#3868b8', '#b04ca8'] as const;
export const SHIRT = ['#e05048', '#f0a038', '#f0d848', '#58c068', '#38c0b0', '#4890e0', '#8860d0', '#f0f0f4'] as const;
export const TROUSERS = ['#38405c', '#4a5a7a', '#7a5232', '#3d5a3d', '#5a3a5a', '#8a8a98', '#b08a5a', '#26262e'] as const;
export const HAIR_STYLES = 6;

/** Supplied outfit n (1 to 14) is the base-pack character human_<name>. */
export const SUPPLIED_OUTFITS = [
  'business',
  'business_vest',
  'business_casual',
  'polo',
  'sweater',
  'cardigan',
  'hoodie',
  'tshirt',
  'denim_jacket',
  'dress',
  'blouse_skirt',
  'sportswear',
  'overalls',
  'creative',
] as const;

export function indexIn(value: unknown, size: number): number {
  return typeof value === 'number' && Number.isInteger(value) && value >= 0 && value < size ? value : 0;
}

export function colourIn(palette: readonly string[], value: unknown): string {
  return palette[indexIn(value, palette.length)] ?? palette[0] ?? '#000000';
}

/** The supplied outfit's name for `os` (absent, 0 or out of range: the first). */
export function suppliedOutfit(os: unknown): string {
  const index = typeof os === 'number' && Number.isInteger(os) && os >= 1 && os <= SUPPLIED_OUTFITS.length ? os - 1 : 0;
  return SUPPLIED_OUTFITS[index] ?? 'business';
}

/** The default own look's basic fields, used where a description leaves one out. */
const DEFAULT_FIELDS = { sk: 1, hs: 0, hc: 1, sh: 4, pa: 1 } as const;

export interface BasicLook {
  readonly skin: string;
  readonly hairStyle: number;
  readonly hair: string;
  readonly shirt: string;
  readonly trousers: string;
}

/** The five basic fields as colours: an absent field takes the default look's, an out-of-range one index 0. */
export function basicLook(av: {
  readonly sk?: number;
  readonly hs?: number;
  readonly hc?: number;
  readonly sh?: number;
  readonly pa?: number;
}): BasicLook {
  return {
    skin: colourIn(SKIN, av.sk ?? DEFAULT_FIELDS.sk),
    hairStyle: indexIn(av.hs ?? DEFAULT_FIELDS.hs, HAIR_STYLES),
    hair: colourIn(HAIR, av.hc ?? DEFAULT_FIELDS.hc),
    shirt: colourIn(SHIRT, av.sh ?? DEFAULT_FIELDS.sh),
    trousers: colourIn(TROUSERS, av.pa ?? DEFAULT_FIELDS.pa),
  };
}
