// The world's model-size table: every model's footprint at rotation 0, read
// off the packs' orientation records (which come from the descriptions).
import { COLOURS } from './packs/styles.mjs';

const UNTURN = { front: false, back: false, left: true, right: true };

export function modelSizes(packs) {
  const models = {};
  for (const { table } of Object.values(packs)) {
    for (const [id, facings] of Object.entries(table.objects)) {
      const facing = ['front', 'back', 'left', 'right'].find((f) => facings[f]);
      const [w, h] = facings[facing].footprint;
      models[id] = UNTURN[facing] ? [h, w] : [w, h];
    }
  }
  const sorted = Object.fromEntries(
    Object.keys(models)
      .sort()
      .map((k) => [k, models[k]]),
  );
  return { colours: COLOURS, models: sorted };
}

// The table as the world's data file lays it out: one model per line.
export function formatSizes({ colours, models }) {
  const rows = Object.entries(models).map(([id, [w, h]]) => `    ${JSON.stringify(id)}: [${w}, ${h}]`);
  return `{\n  "colours": ${JSON.stringify(colours).replaceAll(',', ', ')},\n  "models": {\n${rows.join(',\n')}\n  }\n}\n`;
}
