// The fourteen supplied outfits: fixed constructor looks drawn as the base
// pack's animated characters `human_<outfit>`, a 144 x 208 cell anchored at
// (72, 192), four times the 36 x 52 drawing grid around the feet.
import { PALETTES, shades } from './keys.mjs';
import { PERSON_ACTIONS, GROUND, pose, poseKey } from './pose.mjs';
import { composeFrame, layerColours } from './render.mjs';
import { buildActorSheet, PAETH } from './actorSheet.mjs';

export const SUPPLIED_CELL = [144, 208];
export const SUPPLIED_ANCHOR = [72, 192];
const GRID = [36, 52];
const REGION = [GROUND[0] - 18, GROUND[1] - 48, GRID[0], GRID[1]];

const skin = (i) => PALETTES.skin[i];
const hair = (i) => PALETTES.hair[i];
const cloth = (i) => PALETTES.cloth[i];
const own = shades;
const face = { body: 'default', eyes: 'classic', brows: 'soft', mouth: 'smile', face: 'default' };

// Outfit name -> parts and colours (five-shade ramps).
export const SUPPLIED_OUTFITS = {
  business: {
    parts: { ...face, hair: 'short', top: 'jacket', bottom: 'trousers', shoes: 'loafers' },
    colours: { skin: skin(1), hair: hair(1), eyes: PALETTES.eyes[0], top: cloth(8), top2: cloth(7), bottom: cloth(8), shoes: cloth(15) },
  },
  business_vest: {
    parts: { ...face, hair: 'side_part', top: 'vest', bottom: 'trousers', shoes: 'loafers' },
    colours: { skin: skin(2), hair: hair(0), eyes: PALETTES.eyes[3], top: cloth(13), top2: cloth(7), bottom: cloth(15), shoes: cloth(10) },
  },
  business_casual: {
    parts: { ...face, hair: 'side_part', top: 'shirt', bottom: 'trousers', shoes: 'loafers' },
    colours: {
      skin: skin(0),
      hair: hair(2),
      eyes: PALETTES.eyes[1],
      top: own('#9cc4ec'),
      top2: cloth(7),
      bottom: cloth(14),
      shoes: cloth(10),
    },
  },
  polo: {
    parts: { ...face, hair: 'buzz', top: 'polo', bottom: 'jeans', shoes: 'sneakers' },
    colours: {
      skin: skin(3),
      hair: hair(8),
      eyes: PALETTES.eyes[0],
      top: cloth(3),
      top2: cloth(7),
      bottom: cloth(9),
      shoes: cloth(7),
      shoes2: cloth(13),
    },
  },
  sweater: {
    parts: { ...face, hair: 'bob', eyes: 'round', top: 'sweater', bottom: 'trousers', shoes: 'boots' },
    colours: { skin: skin(1), hair: hair(4), eyes: PALETTES.eyes[2], top: cloth(2), bottom: cloth(13), shoes: cloth(10) },
  },
  cardigan: {
    parts: { ...face, hair: 'long', eyes: 'round', top: 'jacket', bottom: 'skirt', shoes: 'loafers' },
    colours: {
      skin: skin(0),
      hair: hair(3),
      eyes: PALETTES.eyes[1],
      top: own('#e48aa0'),
      top2: cloth(7),
      bottom: cloth(8),
      shoes: cloth(15),
    },
  },
  hoodie: {
    parts: { ...face, hair: 'curly', top: 'hoodie', bottom: 'jeans', shoes: 'high_tops' },
    colours: {
      skin: skin(4),
      hair: hair(8),
      eyes: PALETTES.eyes[0],
      top: cloth(13),
      top2: cloth(7),
      bottom: cloth(9),
      shoes: cloth(0),
      shoes2: cloth(7),
    },
  },
  tshirt: {
    parts: { ...face, hair: 'spiky', mouth: 'grin', top: 'tshirt', bottom: 'shorts', shoes: 'sneakers' },
    colours: { skin: skin(2), hair: hair(2), eyes: PALETTES.eyes[3], top: cloth(0), bottom: cloth(11), shoes: cloth(7), shoes2: cloth(5) },
  },
  denim_jacket: {
    parts: { ...face, hair: 'ponytail', top: 'jacket', bottom: 'trousers', shoes: 'boots' },
    colours: {
      skin: skin(3),
      hair: hair(0),
      eyes: PALETTES.eyes[0],
      top: own('#5a82b8'),
      top2: cloth(7),
      bottom: cloth(15),
      shoes: cloth(10),
    },
  },
  dress: {
    parts: { ...face, hair: 'bun', eyes: 'round', face: 'blush', top: 'dress', shoes: 'loafers' },
    colours: { skin: skin(5), hair: hair(8), eyes: PALETTES.eyes[0], top: cloth(6), top2: cloth(2), shoes: cloth(15) },
  },
  blouse_skirt: {
    parts: { ...face, hair: 'long', top: 'shirt', bottom: 'skirt', shoes: 'loafers' },
    colours: { skin: skin(1), hair: hair(1), eyes: PALETTES.eyes[2], top: cloth(7), top2: cloth(7), bottom: cloth(8), shoes: cloth(15) },
  },
  sportswear: {
    parts: { ...face, hair: 'ponytail', top: 'tank', bottom: 'shorts', shoes: 'sneakers', hat: 'headband' },
    colours: {
      skin: skin(2),
      hair: hair(3),
      eyes: PALETTES.eyes[1],
      top: cloth(4),
      bottom: cloth(15),
      shoes: cloth(7),
      shoes2: cloth(0),
      hat: cloth(7),
    },
  },
  overalls: {
    parts: { ...face, hair: 'short', face: 'freckles', top: 'overalls', shoes: 'boots' },
    colours: { skin: skin(0), hair: hair(4), eyes: PALETTES.eyes[2], top: cloth(9), top2: cloth(1), shoes: cloth(10) },
  },
  creative: {
    parts: { ...face, hair: 'bob', top: 'sweater', bottom: 'cargo', shoes: 'sneakers', hat: 'beret', glasses: 'round' },
    colours: {
      skin: skin(3),
      hair: hair(7),
      eyes: PALETTES.eyes[0],
      top: cloth(4),
      bottom: cloth(14),
      shoes: cloth(7),
      shoes2: cloth(6),
      hat: cloth(15),
      glasses: cloth(15),
    },
  },
};

export const SUPPLIED_NAMES = Object.keys(SUPPLIED_OUTFITS);

export function outfitLook(name) {
  const o = SUPPLIED_OUTFITS[name];
  return { parts: o.parts, colours: layerColours(o.colours) };
}

// One outfit's sheet (as PNG bytes, under the models folder) and its record
// for the base pack's table of animated characters.
export function buildSuppliedOutfit(name) {
  const look = outfitLook(name);
  const built = buildActorSheet({
    actions: PERSON_ACTIONS,
    draw: (a, f, facing) => composeFrame(look, pose(a.name, f, facing, a.frames)),
    same: poseKey,
    region: REGION,
    cell: SUPPLIED_CELL,
    width: 2048,
  });
  const id = `human_${name}`;
  return { id, png: built.sheet.toPng(9, PAETH), record: { cell: SUPPLIED_CELL, anchor: SUPPLIED_ANCHOR, actions: built.actions } };
}
