// The composer's worker: composes a constructor look and packs its frames
// off the page's main thread, where a look costs a few hundred milliseconds
// of decoding, reading and stacking pixels. It fetches and decodes part
// pictures itself and hands back the packed picture and where each frame
// went; the page cuts the textures. Jobs run one at a time. A decoded part
// is a whole sheet (about 9 MB), so only the most recently used are kept.
import { composeLook } from './compose';
import type { ComposeJob, ComposeReply } from './composeJobs';
import { fetchPicture } from './fetchPicture';
import { packPixels } from './pack';
import type { PaintCanvas, Picture } from './paint';

interface WorkerScope {
  onmessage: ((event: MessageEvent<ComposeJob>) => void) | null;
  postMessage(message: ComposeReply, transfer: Transferable[]): void;
}

/** Decoded part pictures kept between jobs: about three looks' worth of distinct parts. */
const KEPT_PICTURES = 36;
const scope = self as unknown as WorkerScope;
// In order of use, the most recent last.
const pictures = new Map<string, Promise<Picture | null>>();

const createCanvas = (width: number, height: number): PaintCanvas => new OffscreenCanvas(width, height);

function picture(url: string): Promise<Picture | null> {
  let loading = pictures.get(url);
  if (loading === undefined) loading = fetchPicture(url).catch(() => null);
  pictures.delete(url);
  pictures.set(url, loading);
  return loading;
}

// Between jobs, so that no picture a job draws is closed under it.
async function forgetOldPictures(): Promise<void> {
  while (pictures.size > KEPT_PICTURES) {
    const [url, oldest] = pictures.entries().next().value ?? [];
    if (url === undefined || oldest === undefined) return;
    pictures.delete(url);
    const bitmap = await oldest;
    if (bitmap instanceof ImageBitmap) bitmap.close();
  }
}

async function run(job: ComposeJob): Promise<void> {
  try {
    const sheet = await composeLook(job.manifest, job.slots, { createCanvas, picture });
    const packed = packPixels(sheet, job.manifest, createCanvas);
    const bitmap = (packed.texture as OffscreenCanvas).transferToImageBitmap();
    scope.postMessage({ id: job.id, packed: { texture: bitmap, cells: packed.cells } }, [bitmap]);
  } catch (error) {
    scope.postMessage({ id: job.id, error: error instanceof Error ? error.message : String(error) }, []);
  }
  await forgetOldPictures();
}

let queue = Promise.resolve();
scope.onmessage = ({ data: job }) => {
  queue = queue.then(() => run(job));
};
