// The character art as independent jobs (one picture or one character
// each), so they can be drawn in parallel. Every job returns plain data:
// files as [path, PNG bytes] and the records that go into tables.
import { partPicture } from './constructor.mjs';
import { buildSuppliedOutfit } from './supplied.mjs';
import { buildOutfit, buildPet } from './collections.mjs';

export function runJob(job) {
  switch (job.kind) {
    case 'part':
      return partPicture(job.layer, job.id, job.picture);
    case 'supplied':
      return buildSuppliedOutfit(job.name);
    case 'outfit':
      return buildOutfit(job.id);
    case 'pet':
      return buildPet(job.id);
    default:
      throw new Error(`unknown art job ${job.kind}`);
  }
}
