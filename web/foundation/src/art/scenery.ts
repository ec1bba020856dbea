// The depth-sorted pictures one prop adds to the scene: its baked sprite, the
// foreground of its seat (over a seated person) and, for items, the item
// sprite on its tabletop.
import {
  facingOfRot,
  isLowProp,
  itemDepth,
  itemPosition,
  MODEL_TABLES,
  propModel,
  storeyOfRow,
  type MapRecord,
  type ModelTables,
} from '@zarn/world';
import type { SpriteBaker, BakedSprite } from './bake';
import type { SceneryPiece } from './sceneArt';
import type { SpritePainter } from './sprites';

function piece(
  s: BakedSprite,
  ox: number,
  oy: number,
  depth: number,
  low: boolean,
  prop: number,
  role: SceneryPiece['role'],
): SceneryPiece {
  return {
    canvas: s.canvas,
    x: ox + s.dx,
    y: oy + s.dy,
    width: s.canvas.width / s.scale,
    height: s.canvas.height / s.scale,
    depth,
    low,
    prop,
    role,
  };
}

export function propScenery(
  map: MapRecord,
  index: number,
  painter: SpritePainter,
  baker: SpriteBaker,
  tables: ModelTables = MODEL_TABLES,
): SceneryPiece[] {
  const p = map.props[index];
  if (!p || p.t === 'rug') return [];
  const low = isLowProp(p);
  if (p.t === 'item') {
    if (p.model === undefined) return [];
    const s = baker.bakeItem(painter, p.model, p.rot, p.materialColor);
    if (!s) return [];
    const [x, y] = itemPosition(p);
    return [piece(s, x, y, itemDepth(map, index, painter.pack.catalogue, tables), low, index, 'item')];
  }
  const ox = p.x * 16 + (p.dx ?? 0);
  const oy = p.y * 16 + (p.dy ?? 0);
  const direction = p.t === 'stairs' && (p.level ?? 0) < storeyOfRow(map, p.y) ? 'down' : 'up';
  const s = baker.bakeProp(painter, p, direction);
  if (!s) return [];
  const out = [piece(s, ox, oy, oy + s.depth, low, index, 'prop')];
  const model = propModel(p);
  const fg = model === null ? undefined : painter.pack.catalogue.seat(model, facingOfRot(p.rot))?.fg;
  if (fg) {
    const f = baker.bakeProp(painter, p, direction, fg);
    if (f) out.push(piece(f, ox, oy, oy + s.depth + 0.6, low, index, 'seat-foreground'));
  }
  return out;
}
