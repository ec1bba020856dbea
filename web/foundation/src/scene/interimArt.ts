// Interim stand-ins for the sprite catalogue and the avatar composer, so the
// office draws before they are wired in: a flat floor of the map's cells
// coloured by area with dark walls, furniture as plain shaded boxes, and a
// plain figure for everybody. They are replaced at start-up by the real
// `createSceneArt` and `createCharacterSource` (see scene/provide.ts).
import { Rectangle, Texture } from 'pixi.js';
import type { AreaKind, AvatarRecord, MapRecord } from '@zarn/contract';
import { footprintRect, isSolidKind } from '@zarn/world';
import type { MapArt, SceneArt, SceneryPiece } from '../art/sceneArt';
import type { Animation, Character, CharacterFacing, CharacterSource } from '../avatars/character';
import { CELL } from './camera';

const FLOOR: Readonly<Record<AreaKind | 'none', string>> = {
  none: '#d9d4c7',
  room: '#c9d6e8',
  zone: '#e3d9c4',
  outdoor: '#a9cf94',
  desks: '#dcd0bb',
  reception: '#e8c9c0',
};
const SCALE = 2;

function canvas(width: number, height: number): HTMLCanvasElement {
  const c = document.createElement('canvas');
  c.width = Math.max(1, Math.ceil(width));
  c.height = Math.max(1, Math.ceil(height));
  return c;
}

function paintFloor(map: MapRecord): HTMLCanvasElement {
  const c = canvas(map.w * CELL * SCALE, map.h * CELL * SCALE);
  const ctx = c.getContext('2d');
  if (!ctx) return c;
  ctx.scale(SCALE, SCALE);
  ctx.fillStyle = FLOOR.none;
  ctx.fillRect(0, 0, map.w * CELL, map.h * CELL);
  for (const a of map.areas) {
    ctx.fillStyle = FLOOR[a.kind];
    ctx.fillRect(a.x * CELL, a.y * CELL, a.w * CELL, a.h * CELL);
  }
  // A faint grid shows the cells.
  ctx.fillStyle = 'rgba(0, 0, 0, 0.05)';
  for (let x = 0; x <= map.w; x++) ctx.fillRect(x * CELL, 0, 0.5, map.h * CELL);
  for (let y = 0; y <= map.h; y++) ctx.fillRect(0, y * CELL, map.w * CELL, 0.5);
  map.walls.forEach((row, y) => {
    for (let x = 0; x < row.length; x++) {
      if (row[x] !== '#') continue;
      ctx.fillStyle = '#4a4560';
      ctx.fillRect(x * CELL, y * CELL, CELL, CELL);
      ctx.fillStyle = '#6b6585';
      ctx.fillRect(x * CELL, y * CELL, CELL, 4);
    }
  });
  return c;
}

function paintBox(width: number, height: number, solid: boolean): HTMLCanvasElement {
  const lift = solid ? 8 : 0;
  const c = canvas((width + 0) * SCALE, (height + lift) * SCALE);
  const ctx = c.getContext('2d');
  if (!ctx) return c;
  ctx.scale(SCALE, SCALE);
  ctx.fillStyle = solid ? '#8a6a4f' : 'rgba(120, 110, 160, 0.35)';
  ctx.fillRect(1, lift, width - 2, height - 1);
  if (solid) {
    ctx.fillStyle = '#b08b68';
    ctx.fillRect(1, 0, width - 2, height - 2);
    ctx.strokeStyle = '#3d2e25';
    ctx.lineWidth = 1;
    ctx.strokeRect(1.5, 0.5, width - 3, height + lift - 2);
  }
  return c;
}

/** Interim map art: the floor by area and furniture as boxes. */
export function interimSceneArt(): SceneArt {
  return {
    paint(map: MapRecord): MapArt {
      const pieces: SceneryPiece[] = [];
      const boxes = new Map<string, HTMLCanvasElement>();
      map.props.forEach((prop, index) => {
        const [x, y, w, h] = footprintRect(prop);
        if (w <= 0 || h <= 0 || x >= map.w * CELL || y >= map.h * CELL || x + w <= 0 || y + h <= 0) return;
        const solid = isSolidKind(prop.t);
        const key = `${w}x${h}:${solid}`;
        let picture = boxes.get(key);
        if (!picture) {
          picture = paintBox(w, h, solid);
          boxes.set(key, picture);
        }
        const lift = solid ? 8 : 0;
        pieces.push({ canvas: picture, x, y: y - lift, width: w, height: h + lift, depth: y + h, low: !solid, prop: index, role: 'prop' });
      });
      return { floor: paintFloor(map), scale: SCALE, pieces, packReady: true };
    },
    onPackReady: () => () => undefined,
    studioLook: (theme) => theme !== 'classic',
  };
}

const SHIRTS = ['#e5584f', '#4c56e6', '#3cc9b0', '#f2a541', '#8e5bd6', '#5ec26a', '#e06fa8', '#3f8fd8'];
const SKINS = ['#f3d2b5', '#e0b48e', '#c68e63', '#8d5a3b', '#5e3b28'];

/** One figure: cell 16 × 24, feet at (8, 23); walking swaps the legs. */
function paintFigure(shirt: string, skin: string): HTMLCanvasElement {
  // 4 facings × 2 frames, side by side.
  const c = canvas(16 * 8, 24);
  const ctx = c.getContext('2d');
  if (!ctx) return c;
  for (let facing = 0; facing < 4; facing++)
    for (let frame = 0; frame < 2; frame++) {
      const ox = (facing * 2 + frame) * 16;
      ctx.fillStyle = '#2b2740';
      const spread = frame === 1 ? 1 : 0;
      ctx.fillRect(ox + 5 - spread, 17, 2, 6);
      ctx.fillRect(ox + 9 + spread, 17, 2, 6);
      ctx.fillStyle = shirt;
      ctx.fillRect(ox + 4, 10, 8, 8);
      ctx.fillStyle = skin;
      ctx.beginPath();
      ctx.arc(ox + 8, 6, 4.5, 0, Math.PI * 2);
      ctx.fill();
      ctx.fillStyle = '#3b2a20';
      if (facing === 3) ctx.fillRect(ox + 3.5, 1.5, 9, 6);
      else ctx.fillRect(ox + 3.5, 1.5, 9, 2.5);
      if (facing !== 3) {
        ctx.fillStyle = '#1a1526';
        if (facing !== 2) ctx.fillRect(ox + 5, 6, 1, 1.5);
        if (facing !== 1) ctx.fillRect(ox + 10, 6, 1, 1.5);
      }
    }
  return c;
}

/** Interim characters: a plain figure whose colours come from the look. */
export function interimCharacterSource(): CharacterSource {
  const cache = new Map<string, Character>();
  return {
    characterFor(av: AvatarRecord): Character {
      const shirt = SHIRTS[(av.sh ?? 0) % SHIRTS.length] ?? '#4c56e6';
      const skin = SKINS[(av.sk ?? 0) % SKINS.length] ?? '#e0b48e';
      const key = `${shirt}${skin}`;
      const known = cache.get(key);
      if (known) return known;
      const base = Texture.from(paintFigure(shirt, skin));
      base.source.scaleMode = 'nearest';
      const cut = (facing: number, frame: number): Texture =>
        new Texture({ source: base.source, frame: new Rectangle((facing * 2 + frame) * 16, 0, 16, 24) });
      const frames = (count: number): Texture[][] => [0, 1, 2, 3].map((f) => Array.from({ length: count }, (_, i) => cut(f, i)));
      const still: Animation = { fps: 1, loop: true, frames: frames(1) };
      const walk: Animation = { fps: 6, loop: true, frames: frames(2) };
      const run: Animation = { fps: 10, loop: true, frames: frames(2) };
      const character: Character = {
        animations: new Map([
          ['idle', still],
          ['walk', walk],
          ['run', run],
        ]),
        cell: [16, 24],
        anchor: [8, 23],
        worldWidth: 16,
      };
      cache.set(key, character);
      return character;
    },
    frameOf(character: Character, action: string, facing: CharacterFacing, timeMs: number, frozen: boolean): Texture {
      const animation = character.animations.get(action) ?? character.animations.get('idle');
      const list = animation?.frames[facing] ?? animation?.frames[0] ?? [];
      const index = frozen || !animation ? 0 : Math.floor((timeMs / 1000) * animation.fps) % Math.max(1, list.length);
      return list[index] ?? Texture.EMPTY;
    },
    oneShotFinished: () => true,
    subscribe: () => () => undefined,
    preload: () => Promise.resolve(),
    enableCollections: () => undefined,
  };
}
