// Sprite packs loaded from the art program's output for the page-side art benches.
import { PackShelf } from '../../web/foundation/src/art/packs.ts';
import { SheetStore } from '../../web/foundation/src/art/sheets.ts';
import { nodeCanvas, nodeImage, nodePackTables } from '../../web/foundation/src/art/testing/nodeArt.ts';

export async function loadedPacks(ids) {
  const tables = nodePackTables();
  const shelf = new PackShelf(tables, new SheetStore(nodeImage));
  for (const id of ids) shelf.load(id);
  for (let i = 0; i < 500 && !ids.every((id) => shelf.loaded(id)); i++) await new Promise((r) => setTimeout(r, 10));
  const out = { make: nodeCanvas, tables, shelf };
  for (const id of ids) {
    const pack = shelf.loaded(id);
    if (!pack) throw new Error(`pack ${id} did not load; run npm run art first`);
    out[id] = pack;
  }
  return out;
}
