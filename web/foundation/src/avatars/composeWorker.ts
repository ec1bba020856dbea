// The composer's worker: composes a constructor look and packs its frames
// off the page's main thread, where a look costs a few hundred milliseconds
// of reading and stacking pixels. It fetches and decodes part pictures
// itself (once each) and hands back the packed picture and where each frame
// went; the page cuts the textures.
import { composeLook } from './compose';
import type { ComposeJob, ComposeReply } from './composeJobs';
import { packPixels } from './pack';
import type { PaintCanvas, Picture } from './paint';

interface WorkerScope {
  onmessage: ((event: MessageEvent<ComposeJob>) => void) | null;
  postMessage(message: ComposeReply, transfer: Transferable[]): void;
}

const PICTURE_TIMEOUT_MS = 15_000;
const scope = self as unknown as WorkerScope;
const pictures = new Map<string, Promise<Picture | null>>();

const createCanvas = (width: number, height: number): PaintCanvas => new OffscreenCanvas(width, height);

async function load(url: string): Promise<Picture> {
  const answer = await fetch(url, { credentials: 'same-origin', signal: AbortSignal.timeout(PICTURE_TIMEOUT_MS) });
  if (!answer.ok) throw new Error(`${url}: ${answer.status}`);
  return createImageBitmap(await answer.blob());
}

function picture(url: string): Promise<Picture | null> {
  let loading = pictures.get(url);
  if (loading === undefined) {
    loading = load(url).catch(() => null);
    pictures.set(url, loading);
  }
  return loading;
}

scope.onmessage = ({ data: job }) => {
  void (async () => {
    try {
      const sheet = await composeLook(job.manifest, job.slots, { createCanvas, picture });
      const packed = packPixels(sheet, job.manifest, createCanvas);
      const bitmap = (packed.texture as OffscreenCanvas).transferToImageBitmap();
      scope.postMessage({ id: job.id, packed: { texture: bitmap, cells: packed.cells } }, [bitmap]);
    } catch (error) {
      scope.postMessage({ id: job.id, error: error instanceof Error ? error.message : String(error) }, []);
    }
  })();
};
