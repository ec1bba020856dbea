// The packs' tables ship with the page as one JSON table made by the art
// program, in a script chunk of its own that loads with the first office
// visit rather than with the page.
import type { PackTables } from './packs';

export async function loadPackTables(): Promise<PackTables> {
  const { default: text } = await import('@zarn/art/out/models/catalogue.json?raw');
  return JSON.parse(text) as PackTables;
}
