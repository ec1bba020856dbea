// The catalogue as the editor's palette shows it, and the category of a model
// the catalogue does not list.
import type { Catalogue } from './catalogue';
import type { Placement } from './pack';

const BY_NAME: readonly [string, readonly string[]][] = [
  ['plants', ['tree', 'bush', 'flower', 'plant', 'planter', 'cactus', 'bamboo', 'monstera']],
  ['seating', ['chair', 'sofa', 'armchair', 'ottoman', 'stool', 'bench', 'beanbag']],
  ['furniture', ['desk', 'table', 'reception', 'counter', 'island']],
  ['kitchen', ['coffee_machine', 'fridge', 'sink', 'cooler', 'kettle', 'microwave', 'snack', 'vending']],
  ['outdoor', ['outdoor', 'umbrella', 'lamp_street', 'street_lamp', 'bike', 'fence', 'curb', 'fountain', 'pond']],
];

export function categoryByName(id: string): string {
  for (const [category, words] of BY_NAME) if (words.some((w) => id.includes(w))) return category;
  return 'decor';
}

export interface CatalogueListEntry {
  readonly id: string;
  readonly category: string;
  readonly label: string;
  readonly base: string;
  readonly colour: string | null;
  readonly placement: Placement;
  readonly footprint: readonly [number, number];
}

export const isSeatForeground = (id: string): boolean => id.endsWith('__seatfg');

/** Every model with a front picture, seat foregrounds left out. */
export function catalogueList(catalogue: Catalogue): CatalogueListEntry[] {
  const out: CatalogueListEntry[] = [];
  for (const id of Object.keys(catalogue.table.objects)) {
    if (isSeatForeground(id)) continue;
    const front = catalogue.record(id, 'front');
    if (!front) continue;
    const entry = catalogue.entry(id);
    const cut = id.indexOf('__');
    out.push({
      id,
      category: entry?.category ?? categoryByName(id),
      label: entry?.label ?? id.replace(/__/g, ' ').replace(/_/g, ' '),
      base: entry?.base ?? (cut < 0 ? id : id.slice(0, cut)),
      colour: entry?.colour ?? null,
      placement: entry?.placement ?? (front.footprint[0] > 0 ? 'floor' : 'surface'),
      footprint: front.footprint,
    });
  }
  return out;
}
