// The packs' tables ship with the page as one JSON file, made by the art
// program; it is fetched as an asset so it does not weigh on the first load.
import tablesUrl from '@zarn/art/out/models/catalogue.json?url';
import type { PackTables } from './packs';

export async function loadPackTables(fetcher: typeof fetch = fetch): Promise<PackTables> {
  const res = await fetcher(tablesUrl);
  if (!res.ok) throw new Error(`sprite tables: ${res.status}`);
  return (await res.json()) as PackTables;
}
