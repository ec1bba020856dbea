// The objects sheet and table of one pack: every model in every facing it
// has, drawn from its description, plus the seat-foreground pictures.
import { renderFacing, FACINGS } from '../draw/model.mjs';
import { paletteFor } from '../packs/styles.mjs';
import { packEntries } from '../catalogue.mjs';
import { nameHash } from '../draw/hash.mjs';
import { packSheet } from './shelfPack.mjs';

export const OBJECT_SHEET_WIDTH = 2048;

export function buildObjects(pack) {
  const pictures = [];
  const slots = []; // [model id, facing, record without rect]
  const catalog = {};
  const S = { form: pack.form };
  for (const entry of packEntries(pack.id)) {
    const palette = paletteFor(pack, entry.colour);
    const parts = entry.model.parts(S);
    const model = { ...entry.model, id: entry.id, seed: nameHash(entry.id) % 997 };
    const fgId = entry.colour ? `${entry.id}__seatfg` : `${entry.id}__seatfg`;
    for (const facing of FACINGS) {
      const r = renderFacing(model, parts, facing, palette);
      const record = { floor: r.floor, footprint: r.footprint };
      if (r.top) record.top = r.top;
      if (r.seat) {
        record.seat = { offset: r.seat.offset };
        if (entry.foreground && r.fg) {
          record.seat.fg = fgId;
          pictures.push(r.fg.picture);
          slots.push([fgId, facing, { floor: r.fg.floor, footprint: r.fg.footprint }]);
        }
      }
      pictures.push(r.picture);
      slots.push([entry.id, facing, record]);
    }
    catalog[entry.id] = entry.catalog;
  }
  const { sheet, rects } = packSheet(pictures, OBJECT_SHEET_WIDTH);
  const objects = {};
  slots.forEach(([id, facing, record], i) => {
    (objects[id] ??= {})[facing] = { rect: rects[i], ...record };
  });
  return { sheet, objects, catalog };
}
