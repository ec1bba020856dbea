// All character art: the constructor's part pictures and manifest, the
// supplied outfits (for the base pack) and the collections with their
// catalogue. Returns the files to write (paths under the output folder) and
// what the base pack's table takes.
import { runJobs } from './pool.mjs';
import { constructorJobs, constructorManifest } from './constructor.mjs';
import { SUPPLIED_NAMES } from './supplied.mjs';
import { OUTFIT_IDS } from './outfits.mjs';
import { PET_IDS } from './pets.mjs';

export function buildCharacters({ threads } = {}) {
  // Heavy jobs first, so the workers' shares come out even.
  const jobs = [
    ...OUTFIT_IDS.map((id) => ({ kind: 'outfit', id })),
    ...SUPPLIED_NAMES.map((name) => ({ kind: 'supplied', name })),
    ...PET_IDS.map((id) => ({ kind: 'pet', id })),
    ...constructorJobs(),
  ];
  const results = runJobs(jobs, threads);
  const files = [];
  const actors = {};
  const actorSheets = {};
  const catalogue = {};
  results.forEach((r, i) => {
    const job = jobs[i];
    if (job.kind === 'part') for (const [p, bytes] of r.files) files.push([`avatar/${p}`, bytes]);
    else if (job.kind === 'supplied') {
      actors[r.id] = r.record;
      actorSheets[r.id] = Buffer.from(r.png);
    } else {
      for (const [p, bytes] of r.files) files.push([`office-collections/${p}`, bytes]);
      catalogue[`${r.record.kind}:${r.record.id}`] = r.record;
    }
  });
  const manifest = constructorManifest();
  files.push(['avatar/manifest.json', Buffer.from(JSON.stringify(manifest))]);
  files.push(['office-collections/catalogue.json', Buffer.from(JSON.stringify(catalogue))]);
  return { files: files.map(([p, b]) => [p, Buffer.from(b)]), actors, actorSheets, manifest, catalogue };
}
