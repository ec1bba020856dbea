// Which baked pieces a map shows, and what about a map decides whether it
// must be baked again.
import type { MapRecord } from '@zarn/contract';
import type { SceneryPiece } from '../art/sceneArt';
import { CELL } from './camera';

/** Pieces that touch the map; one wholly outside it (a prop placed off the map) draws nothing. */
export function piecesOnMap(pieces: readonly SceneryPiece[], map: Pick<MapRecord, 'w' | 'h'>): SceneryPiece[] {
  const w = map.w * CELL;
  const h = map.h * CELL;
  return pieces.filter((p) => p.width > 0 && p.height > 0 && p.x < w && p.y < h && p.x + p.width > 0 && p.y + p.height > 0);
}

/** The map as drawn: not names, access, prop labels or seat assignments, which change no picture. */
export function lookKey(map: MapRecord, packReady: boolean, pack: string): string {
  return JSON.stringify({
    ...map,
    solid: undefined,
    areas: map.areas.map((a) => ({ ...a, name: '', access: undefined })),
    props: map.props.map((p) => ({ ...p, assign: undefined, label: undefined })),
    packReady,
    pack,
  });
}
