// The collection outfits: a person (constructor parts in chosen colours)
// with costume pieces. Colours are written as hex anchors; hair and skin
// name entries of the constructor palettes.
import { PALETTES, shades } from './keys.mjs';
import { layerColours } from './render.mjs';

const face = { body: 'default', eyes: 'classic', brows: 'soft', mouth: 'smile', face: 'default' };

function outfit(id, { parts = {}, skin = 1, hair = 1, eyes = 0, cl = {}, pieces = [], ramps = {} }) {
  const ramp = (v) => (v ? shades(v) : undefined);
  const colours = layerColours({
    skin: PALETTES.skin[skin],
    hair: PALETTES.hair[hair],
    eyes: PALETTES.eyes[eyes],
    top: ramp(cl.top ?? '#5b8fd9'),
    top2: ramp(cl.top2 ?? '#f0f0f4'),
    bottom: ramp(cl.bottom ?? '#38405c'),
    shoes: ramp(cl.shoes ?? '#2e2a3a'),
    shoes2: ramp(cl.shoes2 ?? '#f0f0f4'),
    hat: ramp(cl.hat ?? '#2e2a3a'),
    glasses: ramp(cl.glasses ?? '#2e2a3a'),
  });
  const own = {
    a: shades(ramps.a ?? cl.top ?? '#5b8fd9'),
    b: shades(ramps.b ?? '#f0d848'),
    c: shades(ramps.c ?? '#e05048'),
    ink: shades('#2e2a3a'),
  };
  return [
    id,
    { parts: { hair: 'short', top: 'tshirt', bottom: 'trousers', shoes: 'sneakers', ...face, ...parts }, colours, pieces, ramps: own },
  ];
}

const onesie = (a, b, kind, extra = []) => ({
  parts: { top: 'hoodie', bottom: 'trousers', shoes: 'boots', hair: 'short' },
  cl: { top: a, top2: b, bottom: a, shoes: a },
  ramps: { a, b },
  pieces: [['hood', kind], ['belly'], ['paws'], ...extra],
});

export const OUTFITS = Object.fromEntries([
  outfit('frog', { ...onesie('#5fb04a', '#e6eea0', 'frog'), hair: 1 }),
  outfit('minimalist', { parts: { top: 'sweater', hair: 'buzz' }, cl: { top: '#f0f0f4', bottom: '#26262e', shoes: '#26262e' } }),
  outfit('sage', {
    parts: { top: 'coat', hair: 'long', facial_hair: 'beard' },
    hair: 5,
    cl: { top: '#7e9a6a', top2: '#e8dcb8', bottom: '#5a4a3a' },
    pieces: [['flowers']],
    ramps: { a: '#f0f0f4', b: '#f0d848', c: '#a9dccb' },
  }),
  outfit('optimist', {
    parts: { top: 'tshirt', bottom: 'shorts', hair: 'curly', mouth: 'grin' },
    hair: 3,
    cl: { top: '#f0d848', bottom: '#4890e0' },
    pieces: [['badge']],
    ramps: { b: '#f0a038' },
  }),
  outfit('dreamer', {
    parts: { top: 'sweater', hair: 'bob', eyes: 'sleepy' },
    hair: 7,
    cl: { top: '#b9a8dc', bottom: '#8c78c0' },
    pieces: [['wings']],
    ramps: { a: '#f4f2f8' },
  }),
  outfit('happy-first', {
    parts: { top: 'tshirt', hair: 'spiky', mouth: 'grin', face: 'blush' },
    cl: { top: '#f0a038', bottom: '#4a5a7a' },
    pieces: [['badge']],
    ramps: { b: '#e05048' },
  }),
  outfit('active-member', {
    parts: { top: 'tank', bottom: 'shorts', hat: 'headband', hair: 'ponytail' },
    hair: 0,
    cl: { top: '#38c0b0', bottom: '#26262e', hat: '#e05048', shoes: '#f0f0f4', shoes2: '#e05048' },
  }),
  outfit('resilient', {
    parts: { top: 'jacket', bottom: 'cargo', shoes: 'boots', hair: 'buzz' },
    skin: 3,
    cl: { top: '#7a5232', top2: '#e8dcb8', bottom: '#3d5a3d' },
    pieces: [['scarf']],
    ramps: { a: '#a9553c', b: '#f0d848' },
  }),
  outfit('observer', {
    parts: { top: 'coat', glasses: 'round', hair: 'side_part' },
    cl: { top: '#8a8a98', top2: '#26262e', glasses: '#d9ae55' },
  }),
  outfit('traveler', {
    parts: { top: 'jacket', bottom: 'jeans', shoes: 'boots', hat: 'bucket' },
    skin: 2,
    cl: { top: '#b08a5a', top2: '#f0f0f4', bottom: '#4a5a7a', hat: '#c98f55' },
    pieces: [['backpack']],
    ramps: { a: '#a06a3a', b: '#6e4424' },
  }),
  outfit('astral', {
    parts: { top: 'coat', hair: 'long' },
    hair: 6,
    cl: { top: '#3c3870', top2: '#f0d848' },
    pieces: [['wizard'], ['cape']],
    ramps: { a: '#4a4890', b: '#f0d848' },
  }),
  outfit('explorer', {
    parts: { top: 'shirt', bottom: 'shorts', shoes: 'boots', hat: 'bucket' },
    skin: 1,
    cl: { top: '#c8b07a', top2: '#a08050', bottom: '#a08050', hat: '#c8b07a' },
    pieces: [['backpack']],
    ramps: { a: '#5b7f44', b: '#3d5a3d' },
  }),
  outfit('emotional', {
    parts: { top: 'hoodie', hair: 'bob', eyes: 'wide', face: 'blush' },
    cl: { top: '#eeb8c1', bottom: '#8c78c0' },
    pieces: [['ears', 'cat']],
    ramps: { a: '#eeb8c1', b: '#e05048' },
  }),
  outfit('romantic', {
    parts: { top: 'dress', hair: 'long', face: 'blush' },
    hair: 4,
    cl: { top: '#e05048', top2: '#f0f0f4' },
    pieces: [['flowers']],
    ramps: { a: '#f0f0f4', b: '#eeb8c1', c: '#e05048' },
  }),
  outfit('musician', {
    parts: { top: 'jacket', bottom: 'jeans', hair: 'afro' },
    skin: 4,
    hair: 8,
    cl: { top: '#26262e', top2: '#e05048', bottom: '#38405c' },
    pieces: [['headphones']],
    ramps: { a: '#26262e', b: '#e05048' },
  }),
  outfit('designer', {
    parts: { top: 'sweater', bottom: 'cargo', hat: 'beret', glasses: 'square' },
    cl: { top: '#f0a038', hat: '#e05048', bottom: '#26262e' },
  }),
  outfit('analyst', {
    parts: { top: 'shirt', glasses: 'square', hair: 'side_part' },
    cl: { top: '#9cc4ec', top2: '#f0f0f4', bottom: '#38405c' },
    pieces: [['bowtie']],
    ramps: { b: '#38405c' },
  }),
  outfit('gardener', {
    parts: { top: 'overalls', shoes: 'boots', hat: 'bucket' },
    skin: 2,
    cl: { top: '#5fb04a', top2: '#f0f0f4', hat: '#e0c080', shoes: '#7a5232' },
    pieces: [['flowers']],
    ramps: { a: '#f0d848', b: '#eeb8c1', c: '#f0f0f4' },
  }),
  outfit('incognito', {
    parts: { top: 'coat', hat: 'tophat', glasses: 'sunglasses' },
    cl: { top: '#26262e', top2: '#8a8a98', hat: '#26262e', glasses: '#26262e' },
    pieces: [['scarf']],
    ramps: { a: '#38405c', b: '#8a8a98' },
  }),
  outfit('neko-paws', {
    parts: { top: 'hoodie', hair: 'short', mouth: 'open' },
    cl: { top: '#f0f0f4', top2: '#eeb8c1', bottom: '#8a8a98' },
    pieces: [['paws'], ['ears', 'cat']],
    ramps: { a: '#f4f2f8', b: '#eeb8c1' },
  }),
  outfit('aesthete', {
    parts: { top: 'vest', glasses: 'round', hair: 'bun' },
    cl: { top: '#5e4e93', top2: '#f0e0c0', bottom: '#26262e', glasses: '#d9ae55' },
    pieces: [['bowtie']],
    ramps: { b: '#d9ae55' },
  }),
  outfit('neko', { ...onesie('#f0a038', '#f8e8c8', 'cat', [['tail', 'cat']]), hair: 2 }),
  outfit('event-participant', {
    parts: { top: 'tshirt', hair: 'curly' },
    cl: { top: '#8860d0', bottom: '#4a5a7a' },
    pieces: [['badge'], ['headphones']],
    ramps: { a: '#26262e', b: '#f0d848' },
  }),
  outfit('jester-shark', { ...onesie('#6a8ab0', '#f0f0f4', 'shark', [['tail', 'shark']]) }),
  outfit('jester-meme', {
    parts: { top: 'sweater', bottom: 'trousers', mouth: 'grin' },
    cl: { top: '#e05048', bottom: '#f0d848' },
    pieces: [['jester'], ['bowtie']],
    ramps: { a: '#e05048', b: '#f0d848', c: '#f0d848' },
  }),
  outfit('seasonal', {
    parts: { top: 'sweater', hat: 'beanie', shoes: 'boots' },
    cl: { top: '#3d8036', bottom: '#7a5232', hat: '#e05048' },
    pieces: [['scarf']],
    ramps: { a: '#e05048', b: '#f0f0f4' },
  }),
  outfit('cool', {
    parts: { top: 'jacket', bottom: 'jeans', glasses: 'sunglasses', hair: 'spiky' },
    hair: 8,
    cl: { top: '#26262e', top2: '#f0f0f4', bottom: '#4a5a7a', glasses: '#26262e' },
  }),
  outfit('legend-royal', {
    parts: { top: 'coat', shoes: 'boots', hair: 'long' },
    hair: 3,
    cl: { top: '#8c2a4a', top2: '#f0d848' },
    pieces: [['cape'], ['crown']],
    ramps: { a: '#a02a3a', b: '#f0d848', c: '#4890e0' },
  }),
  outfit('bunker-survivor', {
    parts: { top: 'jacket', bottom: 'cargo', shoes: 'boots', facial_hair: 'stubble' },
    skin: 2,
    cl: { top: '#5a6a3a', top2: '#8a8a98', bottom: '#5a6a3a' },
    pieces: [['backpack']],
    ramps: { a: '#4a5a32', b: '#7a5232' },
  }),
  outfit('chess-grandmaster', {
    parts: { top: 'vest', hair: 'side_part', glasses: 'round' },
    hair: 5,
    cl: { top: '#26262e', top2: '#f0f0f4', bottom: '#26262e' },
    pieces: [['crown']],
    ramps: { b: '#f0f0f4', c: '#26262e' },
  }),
  outfit('checkers-queen', {
    parts: { top: 'dress', hair: 'long' },
    hair: 8,
    cl: { top: '#e05048', top2: '#26262e' },
    pieces: [['crown'], ['cape']],
    ramps: { a: '#26262e', b: '#f0d848', c: '#e05048' },
  }),
  outfit('backgammon-keeper', {
    parts: { top: 'vest', hair: 'short', facial_hair: 'mustache' },
    skin: 3,
    cl: { top: '#7a5232', top2: '#f0e0c0', bottom: '#5a3a28' },
    pieces: [['bowtie']],
    ramps: { b: '#a02a3a' },
  }),
  outfit('durak-trickster', {
    parts: { top: 'shirt', mouth: 'grin', hair: 'curly' },
    cl: { top: '#a02a3a', top2: '#f0d848', bottom: '#26262e' },
    pieces: [['jester']],
    ramps: { a: '#26262e', b: '#a02a3a', c: '#f0d848' },
  }),
  outfit('poker-royal-bluff', {
    parts: { top: 'vest', glasses: 'sunglasses', hat: 'tophat' },
    cl: { top: '#2a5a3a', top2: '#f0f0f4', bottom: '#26262e', hat: '#26262e', glasses: '#26262e' },
    pieces: [['bowtie']],
    ramps: { b: '#a02a3a' },
  }),
  outfit('blackjack-dealer', {
    parts: { top: 'vest', hair: 'bun' },
    cl: { top: '#26262e', top2: '#f0f0f4', bottom: '#26262e' },
    pieces: [['bowtie']],
    ramps: { b: '#a02a3a' },
  }),
  outfit('dice-arcanist', {
    parts: { top: 'coat', facial_hair: 'beard', hair: 'long' },
    hair: 5,
    cl: { top: '#5e4e93', top2: '#f0d848' },
    pieces: [['wizard']],
    ramps: { a: '#8c78c0', b: '#f0f0f4' },
  }),
  outfit('games-legend', {
    parts: { top: 'jacket', bottom: 'jeans', hair: 'spiky', glasses: 'sunglasses' },
    hair: 4,
    cl: { top: '#f0d848', top2: '#26262e', bottom: '#26262e', glasses: '#26262e' },
    pieces: [['cape'], ['crown']],
    ramps: { a: '#8860d0', b: '#f0d848', c: '#38c0b0' },
  }),
  outfit('bug-hunter', { ...onesie('#c03838', '#26262e', 'bear', [['backpack']]) }),
  outfit('code-crafter', {
    parts: { top: 'hoodie', glasses: 'square', hair: 'buzz' },
    cl: { top: '#26262e', top2: '#58c068', bottom: '#38405c' },
    pieces: [['headphones']],
    ramps: { a: '#58c068', b: '#26262e' },
  }),
  outfit('release-captain', {
    parts: { top: 'coat', hat: 'cap' },
    cl: { top: '#38405c', top2: '#f0d848', hat: '#f0f0f4' },
    pieces: [['badge']],
    ramps: { b: '#f0d848' },
  }),
  outfit('quality-guardian', {
    parts: { top: 'jacket', shoes: 'boots' },
    cl: { top: '#8a8a98', top2: '#4890e0', bottom: '#5a6a7a' },
    pieces: [['cape'], ['badge']],
    ramps: { a: '#4890e0', b: '#f0f0f4' },
  }),
  outfit('translator', {
    parts: { top: 'shirt', glasses: 'round', hair: 'bob' },
    cl: { top: '#38c0b0', bottom: '#5a3a5a', glasses: '#7a5232' },
    pieces: [['scarf']],
    ramps: { a: '#f0a038', b: '#e05048' },
  }),
  outfit('docs-keeper', {
    parts: { top: 'sweater', glasses: 'square', hair: 'bun' },
    hair: 5,
    cl: { top: '#a08050', bottom: '#5a3a28' },
    pieces: [['badge']],
    ramps: { b: '#f0f0f4' },
  }),
  outfit('security-warden', {
    parts: { top: 'coat', glasses: 'sunglasses', hat: 'cap' },
    skin: 4,
    cl: { top: '#26262e', hat: '#26262e', glasses: '#26262e' },
    pieces: [['badge']],
    ramps: { b: '#f0d848' },
  }),
  outfit('maintainer', {
    parts: { top: 'overalls', hat: 'cap', facial_hair: 'beard' },
    cl: { top: '#4a5a7a', top2: '#f0a038', hat: '#f0a038', shoes: '#7a5232' },
  }),
  outfit('mentor', {
    parts: { top: 'vest', glasses: 'round', facial_hair: 'beard', hair: 'short' },
    hair: 5,
    cl: { top: '#7a5232', top2: '#9cc4ec', bottom: '#5a4a3a' },
  }),
  outfit('peacemaker', {
    parts: { top: 'sweater', hair: 'long', eyes: 'happy' },
    cl: { top: '#a9dccb', bottom: '#f0f0f4' },
    pieces: [['halo'], ['flowers']],
    ramps: { a: '#f0f0f4', b: '#f0d848', c: '#a9dccb' },
  }),
  outfit('community-host', {
    parts: { top: 'shirt', mouth: 'grin', hair: 'afro' },
    skin: 5,
    hair: 0,
    cl: { top: '#f0a038', top2: '#e05048', bottom: '#38405c' },
    pieces: [['badge'], ['bowtie']],
    ramps: { b: '#e05048' },
  }),
  outfit('bridge-builder', {
    parts: { top: 'overalls', hat: 'cap' },
    skin: 3,
    cl: { top: '#f0a038', top2: '#58c068', hat: '#f0d848', shoes: '#7a5232' },
  }),
  outfit('moderator', {
    parts: { top: 'jacket', hair: 'side_part' },
    cl: { top: '#4890e0', top2: '#f0f0f4', bottom: '#26262e' },
    pieces: [['headphones'], ['badge']],
    ramps: { a: '#26262e', b: '#f0d848' },
  }),
  outfit('pixel-poet', {
    parts: { top: 'sweater', hat: 'beret', hair: 'bob' },
    hair: 6,
    cl: { top: '#26262e', bottom: '#26262e', hat: '#e05048' },
    pieces: [['scarf']],
    ramps: { a: '#f0f0f4', b: '#26262e' },
  }),
  outfit('world-builder', {
    parts: { top: 'overalls', hat: 'cap', glasses: 'square' },
    cl: { top: '#8860d0', top2: '#f0d848', hat: '#f0d848' },
    pieces: [['backpack']],
    ramps: { a: '#f0a038', b: '#7a5232' },
  }),
  outfit('early-bird', { ...onesie('#f0d848', '#f8f0c0', 'bear', [['wings']]) }),
  outfit('beta-pilot', {
    parts: { top: 'jacket', shoes: 'boots', glasses: 'round' },
    cl: { top: '#7a5232', top2: '#f0e0c0', bottom: '#5a4a3a', glasses: '#d9ae55' },
    pieces: [['scarf']],
    ramps: { a: '#f0f0f4', b: '#e05048' },
  }),
  outfit('hackathon-hero', {
    parts: { top: 'hoodie', hair: 'spiky', mouth: 'open' },
    hair: 7,
    cl: { top: '#8860d0', top2: '#f0d848', bottom: '#26262e' },
    pieces: [['cape']],
    ramps: { a: '#e05048', b: '#f0d848' },
  }),
  outfit('winter-light', {
    parts: { top: 'coat', hat: 'beanie', shoes: 'boots' },
    cl: { top: '#f0f0f4', top2: '#9cc4ec', hat: '#9cc4ec' },
    pieces: [['scarf']],
    ramps: { a: '#4890e0', b: '#f0f0f4' },
  }),
  outfit('spring-bloom', {
    parts: { top: 'dress', hair: 'bob', face: 'blush' },
    hair: 3,
    cl: { top: '#a9dccb', top2: '#eeb8c1' },
    pieces: [['flowers']],
    ramps: { a: '#eeb8c1', b: '#f0d848', c: '#f0f0f4' },
  }),
  outfit('summer-days', {
    parts: { top: 'tank', bottom: 'shorts', glasses: 'sunglasses', hat: 'bucket' },
    skin: 2,
    cl: { top: '#f0a038', bottom: '#38c0b0', hat: '#f0e0b0', glasses: '#26262e' },
  }),
  outfit('autumn-pages', {
    parts: { top: 'sweater', bottom: 'skirt', shoes: 'boots', hair: 'long' },
    hair: 4,
    cl: { top: '#c86a2a', bottom: '#5a3a28', shoes: '#5a3a28' },
    pieces: [['scarf']],
    ramps: { a: '#e0a040', b: '#a9553c' },
  }),
  outfit('anniversary', {
    parts: { top: 'vest', hat: 'tophat' },
    cl: { top: '#8860d0', top2: '#f0f0f4', bottom: '#26262e', hat: '#8860d0' },
    pieces: [['bowtie'], ['badge']],
    ramps: { b: '#f0d848' },
  }),
  outfit('supporter', {
    parts: { top: 'hoodie', mouth: 'grin' },
    cl: { top: '#e05048', top2: '#f0f0f4', bottom: '#38405c' },
    pieces: [['scarf'], ['badge']],
    ramps: { a: '#f0f0f4', b: '#e05048' },
  }),
  outfit('founder', {
    parts: { top: 'coat', hair: 'side_part' },
    cl: { top: '#38405c', top2: '#f0d848' },
    pieces: [['cape'], ['badge']],
    ramps: { a: '#5e4e93', b: '#f0d848' },
  }),
  outfit('unsung-hero', {
    parts: { top: 'hoodie', hair: 'short' },
    cl: { top: '#5a6a7a', top2: '#f0d848', bottom: '#38405c' },
    pieces: [['mask'], ['cape']],
    ramps: { a: '#26262e', b: '#f0d848' },
  }),
  outfit('zarn-spirit', { ...onesie('#8c78c0', '#ece7f4', 'dino', [['tail', 'dino']]) }),
]);

export const OUTFIT_IDS = Object.keys(OUTFITS);
