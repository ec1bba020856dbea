// Seats of chairs and couches, filed by the cell of their sitting point so a
// look-up reads at most nine cells.
import { footprint, footprintRect, propModel, rotOf } from '../map/props';
import { CELL, type PropRecord } from '../map/types';
import type { WorldMap } from '../map/world';
import type { Facing } from '../protocol/messages';

export type SpriteFacing = 'front' | 'left' | 'back' | 'right';
export const SPRITE_FACINGS: readonly SpriteFacing[] = ['front', 'left', 'back', 'right'];

/** What the sprite catalogue knows about sitting on a model. */
export interface SeatGeometry {
  /**
   * The seat record of a model facing one way: the offset (sheet pixels) from
   * the bottom centre of the seat cell to the sitting point, and whether a
   * foreground picture covers a seated person.
   */
  seat(model: string, facing: SpriteFacing): { offset: readonly [number, number]; fg?: string } | null;
}

export const NO_SEAT_GEOMETRY: SeatGeometry = { seat: () => null };

export interface Seat {
  x: number;
  y: number;
  facing: Facing;
  /** A chair facing a desk. */
  work: boolean;
  couch: boolean;
  /** Depth key of a person sitting here. */
  depth: number;
  prop: number;
}

/** Prop rotation 0..3 faces the viewer, left, away, right. */
const SEAT_FACING: readonly Facing[] = [0, 1, 3, 2];
/** Fallback sitting point below the cell centre, by facing code (down, left, right, up). */
const SEAT_DROP: readonly number[] = [3, 2, 2, -1];
const AHEAD: Readonly<Record<Facing, readonly [number, number]>> = { 0: [0, 1], 1: [-1, 0], 2: [1, 0], 3: [0, -1] };

const inRect = (px: number, py: number, r: readonly number[]): boolean =>
  px >= (r[0] ?? 0) && px < (r[0] ?? 0) + (r[2] ?? 0) && py >= (r[1] ?? 0) && py < (r[1] ?? 0) + (r[3] ?? 0);

export class SeatIndex {
  readonly all: Seat[] = [];
  private readonly byCell = new Map<number, Seat[]>();
  private readonly w: number;

  constructor(world: WorldMap, geometry: SeatGeometry = NO_SEAT_GEOMETRY) {
    this.w = world.w;
    const props = world.map.props;
    const desks = props.filter((p) => p.t === 'desk' || p.t === 'reception_desk').map((p) => footprintRect(p, world.tables));
    props.forEach((p, index) => {
      if (p.t === 'chair' || p.t === 'couch') this.addProp(world, p, index, geometry, desks);
    });
  }

  private addProp(world: WorldMap, p: PropRecord, index: number, geometry: SeatGeometry, desks: number[][]): void {
    const rot = rotOf(p);
    const facing = SEAT_FACING[rot] ?? 0;
    const model = propModel(p);
    const record = model === null ? null : geometry.seat(model, SPRITE_FACINGS[rot] ?? 'front');
    const [fw, fh] = footprint(p, world.tables);
    const pdx = p.dx ?? 0;
    const pdy = p.dy ?? 0;
    const hasFg = record?.fg !== undefined && record.fg !== '';
    const depth = (p.y + fh) * CELL + pdy + (facing === 3 && !hasFg ? -0.5 : 0.5);
    const [ax, ay] = AHEAD[facing];
    for (let v = p.y; v < p.y + fh; v++) {
      for (let u = p.x; u < p.x + fw; u++) {
        let x: number;
        let y: number;
        if (record && fw === 1 && fh === 1) {
          x = u * CELL + 8 + record.offset[0] * 0.5;
          y = (v + 1) * CELL + record.offset[1] * 0.5;
        } else {
          x = u * CELL + 8;
          y = v * CELL + 8 + (SEAT_DROP[facing] ?? 0);
        }
        x += pdx;
        y += pdy;
        const nx = (u + ax) * CELL + 8;
        const ny = (v + ay) * CELL + 8;
        const work = p.t === 'chair' && desks.some((r) => inRect(nx, ny, r));
        const seat: Seat = { x, y, facing, work, couch: p.t === 'couch', depth, prop: index };
        this.all.push(seat);
        const ci = Math.floor(x / CELL);
        const cj = Math.floor(y / CELL);
        // A sitting point off the map cannot be reached.
        if (ci < 0 || cj < 0 || ci >= this.w) continue;
        const key = cj * this.w + ci;
        const list = this.byCell.get(key);
        if (list) list.push(seat);
        else this.byCell.set(key, [seat]);
      }
    }
  }

  /** The nearest seat around a point: within 8 pixels across and 9 along. */
  at(px: number, py: number): Seat | null {
    const cx = Math.floor(px / CELL);
    const cy = Math.floor(py / CELL);
    let best: Seat | null = null;
    let bestD = Infinity;
    for (let j = cy - 1; j <= cy + 1; j++) {
      for (let i = cx - 1; i <= cx + 1; i++) {
        if (i < 0 || j < 0 || i >= this.w) continue;
        for (const s of this.byCell.get(j * this.w + i) ?? []) {
          if (Math.abs(px - s.x) >= 8 || Math.abs(py - s.y) >= 9) continue;
          const d = Math.hypot(px - s.x, py - s.y);
          if (d < bestD) {
            bestD = d;
            best = s;
          }
        }
      }
    }
    return best;
  }
}
