// Which models each pack holds, their catalogue categories and labels. The
// style packs hold every model in STYLE_CATEGORIES; furniture and seating
// bases also come in the nine colours, and the seats listed in FOREGROUND
// carry a seat-foreground picture per colour.
import { FURNITURE } from './models/furniture.mjs';
import { SEATING } from './models/seating.mjs';
import { STORAGE } from './models/storage.mjs';
import { FUN } from './models/fun.mjs';
import { KITCHEN } from './models/kitchen.mjs';
import { PLANTS } from './models/plants.mjs';
import { SURFACE } from './models/surface.mjs';
import { OUTDOOR } from './models/outdoor.mjs';
import { DECOR } from './models/decor.mjs';
import { ARCHITECTURE } from './models/architecture.mjs';
import { COLOURS } from './packs/styles.mjs';

export const STYLE_CATEGORIES = {
  furniture: FURNITURE,
  seating: SEATING,
  storage: STORAGE,
  fun: FUN,
  kitchen: KITCHEN,
  plants_lighting: PLANTS,
  surface: SURFACE,
  outdoor: OUTDOOR,
  decor: { ...DECOR, ...ARCHITECTURE_IN_STYLE() },
};

function ARCHITECTURE_IN_STYLE() {
  const { stairs, stage, door_double_open } = ARCHITECTURE;
  return { stairs, stage, door_double_open };
}

export const COLOURED_CATEGORIES = ['furniture', 'seating'];
export const FOREGROUND = ['office_chair', 'chair', 'armchair', 'lounge_chair', 'sofa_two', 'sofa_three', 'sofa_corner', 'bench'];

// Every described model by id.
export const MODELS = Object.fromEntries([...Object.values(STYLE_CATEGORIES), ARCHITECTURE].flatMap((group) => Object.entries(group)));

// Models the base pack leaves out (the style packs' extra dressing).
const BASE_OMITS = new Set([
  'setup_dev',
  'setup_dual',
  'setup_gaming',
  'setup_designer',
  'setup_music',
  'setup_laptop',
  'setup_minimal',
  'framed_art_b',
  'framed_art_c',
  'framed_art_d',
  'framed_art_e',
  'framed_art_f',
  'microwave',
  'hanging_plant',
  'neon_sign',
  'shelf_plants',
  'wall_screen_dashboard',
  'whiteboard_wall',
  'plant_monstera',
  'plant_bamboo',
  'plant_tree',
  'game_console_set',
  'arcade_cabinet',
  'jukebox',
  'display_stand',
  'snack_shelf',
  'sculpture',
  'coat_rack',
  'desk_small',
  'desk_writing',
  'console_table',
  'workbench',
  'dining_table',
  'table_square',
  'table_high',
  'lounge_chair',
  'pouf',
  'stool',
  'sofa_four',
  'chaise',
  'bench_long',
]);
// Base-pack seats that carry their own foreground picture (in all four facings).
const BASE_FOREGROUND = ['bench_outdoor', 'chair_outdoor'];

// The base pack's categories.
const BASE_CATEGORY = {
  furniture: 'furniture',
  seating: 'furniture',
  storage: 'furniture',
  fun: 'equipment',
  kitchen: 'kitchen',
  plants_lighting: 'decor',
  surface: 'equipment',
  outdoor: 'outdoor',
  decor: 'decor',
};
const BASE_SPECIAL = {
  stairs: 'architecture',
  stage: 'architecture',
  wall: 'architecture',
  window_panoramic: 'architecture',
  door_double_open: 'doors',
};

function categoryOf(id) {
  for (const [cat, group] of Object.entries(STYLE_CATEGORIES)) if (id in group) return cat;
  return 'architecture';
}

function placementOf(model) {
  if (model.placement) return model.placement;
  return model.size[0] === 0 ? 'surface' : 'floor';
}

const words = (id) =>
  id
    .split('_')
    .map((w) => w[0].toUpperCase() + w.slice(1))
    .join(' ');

// One entry per picture to draw: { id, model, colour, foreground, catalog }.
export function packEntries(packId) {
  const out = [];
  if (packId === 'base') {
    for (const id of Object.keys(MODELS)) {
      if (BASE_OMITS.has(id)) continue;
      const model = MODELS[id];
      const category = BASE_SPECIAL[id] ?? BASE_CATEGORY[categoryOf(id)];
      out.push({ id, model, colour: null, foreground: BASE_FOREGROUND.includes(id), catalog: { category, placement: placementOf(model) } });
    }
    return out;
  }
  for (const [category, group] of Object.entries(STYLE_CATEGORIES)) {
    for (const [base, model] of Object.entries(group)) {
      const variants = COLOURED_CATEGORIES.includes(category) ? [null, ...COLOURS] : [null];
      for (const colour of variants) {
        const id = colour ? `${base}__${colour}` : base;
        const label = colour ? `${words(base)} / ${words(colour)}` : words(base);
        out.push({
          id,
          model,
          colour,
          foreground: FOREGROUND.includes(base),
          catalog: { category, placement: placementOf(model), label, base, colour },
        });
      }
    }
  }
  return out;
}
