// Update downloads from a release folder: the signed manifest and the
// installer of each version, laid out as the URLs are:
//   <releases>/update/windows-x64.json
//   <releases>/windows/<version>/Zarn-Setup-Windows-x64.exe
// Without a release folder both answer 404, as for a service with no release.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { join } from 'node:path';
import { notFound, type RouteModule, type RouteRequest } from '../server';

export const MANIFEST_PATH = '/downloads/update/windows-x64.json';
export const INSTALLER_NAME = 'Zarn-Setup-Windows-x64.exe';

// Three decimal parts without leading zeros: the only version segment that
// names a folder, so nothing else (no "..", no encoded slash) reaches the disk.
export const VERSION = /^(0|[1-9][0-9]{0,9})\.(0|[1-9][0-9]{0,9})\.(0|[1-9][0-9]{0,9})$/u;

async function sendFile(request: RouteRequest, path: string, type: string): Promise<void> {
  let size: number;
  try {
    const info = await stat(path);
    if (!info.isFile()) throw new Error('not a file');
    size = info.size;
  } catch {
    notFound(request);
    return;
  }
  request.res.writeHead(200, {
    'Content-Type': type,
    'Content-Length': size,
    'Cache-Control': 'no-store',
    'X-Content-Type-Options': 'nosniff',
  });
  if (request.method === 'HEAD' || size === 0) {
    request.res.end();
    return;
  }
  // Exactly the announced length, even if the file grows meanwhile.
  const body = createReadStream(path, { start: 0, end: size - 1 });
  body.on('error', () => request.res.destroy());
  body.pipe(request.res);
}

export function downloadRoutes(releasesDir: string | undefined): RouteModule {
  return (router) => {
    router.get(MANIFEST_PATH, (request) => {
      if (releasesDir === undefined) {
        notFound(request);
        return;
      }
      return sendFile(request, join(releasesDir, 'update', 'windows-x64.json'), 'application/json');
    });
    router.get(`/downloads/windows/:version/${INSTALLER_NAME}`, (request) => {
      const version = request.params['version'] ?? '';
      if (releasesDir === undefined || !VERSION.test(version)) {
        notFound(request);
        return;
      }
      return sendFile(request, join(releasesDir, 'windows', version, INSTALLER_NAME), 'application/octet-stream');
    });
  };
}
