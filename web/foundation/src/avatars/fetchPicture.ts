// Fetching a picture of the art route and decoding it, the same on the page
// and in the composing worker.

export const PICTURE_TIMEOUT_MS = 15_000;

export async function fetchBytes(url: string, timeoutMs: number): Promise<ArrayBuffer> {
  const answer = await fetch(url, { credentials: 'same-origin', signal: AbortSignal.timeout(timeoutMs) });
  if (!answer.ok) throw new Error(`${url}: ${answer.status}`);
  return answer.arrayBuffer();
}

export function decode(bytes: ArrayBuffer): Promise<ImageBitmap> {
  return createImageBitmap(new Blob([bytes], { type: 'image/png' }));
}

/** The decoded picture at `url`. */
export async function fetchPicture(url: string): Promise<ImageBitmap> {
  return decode(await fetchBytes(url, PICTURE_TIMEOUT_MS));
}
