// High fives: both people step to a meeting point, slap hands and a small
// star bursts between them.
import type { Facing, HighFiveMessage, HighFiveParticipant } from '../protocol/messages';
import { HIGH_FIVE_APPROACH_MS } from './animation';
import type { Entity } from './entity';

export const HIGH_FIVE_MS = 2400;
export const BURST_FROM_MS = 1250;
export const BURST_TO_MS = 1420;
/** Straying further from the approach line ends the high five. */
export const HIGH_FIVE_STRAY = 2;
export const BURST_STYLE = { rays: 8, inner: 2, outer: 4, colour: 0xf4b548, width: 0.7 } as const;

export interface Burst {
  x: number;
  y: number;
  /** 1 at the start of the burst, fading to 0. */
  alpha: number;
}

interface HighFiveEvent {
  t0: number;
  ids: [number, number];
  fx: number;
  fy: number;
}

const smoothstep = (t: number): number => {
  const c = Math.min(1, Math.max(0, t));
  return c * c * (3 - 2 * c);
};

function distanceToSegment(px: number, py: number, ax: number, ay: number, bx: number, by: number): number {
  const vx = bx - ax;
  const vy = by - ay;
  const len2 = vx * vx + vy * vy;
  const t = len2 === 0 ? 0 : Math.min(1, Math.max(0, ((px - ax) * vx + (py - ay) * vy) / len2));
  return Math.hypot(px - (ax + vx * t), py - (ay + vy * t));
}

export class HighFives {
  private events: HighFiveEvent[] = [];

  /**
   * Starts a high five, cancelling earlier ones of either person. Returns the
   * two ids, whose emote bubbles are to be removed, or null when a
   * participant is not on the map.
   */
  start(entities: ReadonlyMap<number, Entity>, msg: HighFiveMessage, now: number): number[] | null {
    const a = entities.get(msg.a.id);
    const b = entities.get(msg.b.id);
    if (!a || !b || a === b) return null;
    for (const e of [a, b]) this.end(e);
    const begin = (e: Entity, p: HighFiveParticipant, partner: number): void => {
      e.highFive = {
        t0: now,
        sx: p.x,
        sy: p.y,
        tx: p.tx,
        ty: p.ty,
        dir: (p.dir & 3) as Facing,
        outfit: e.outfit,
        partner,
      };
      e.oneShot = null;
    };
    begin(a, msg.a, b.id);
    begin(b, msg.b, a.id);
    this.events.push({ t0: now, ids: [a.id, b.id], fx: msg.fx, fy: msg.fy });
    return [a.id, b.id];
  }

  /** Ends an entity's high five at once ("hfc", or an end condition). */
  end(e: Entity): void {
    if (!e.highFive) return;
    e.highFive = null;
  }

  /**
   * Per frame: ends high fives whose time is up or whose person moved, strayed
   * or changed outfit; sets the greeting offsets. (px, py) is the person's
   * standing point.
   */
  update(e: Entity, px: number, py: number, now: number, dtSeconds: number): void {
    const hf = e.highFive;
    if (hf) {
      const t = now - hf.t0;
      const strayed = distanceToSegment(px, py, hf.sx, hf.sy, hf.tx, hf.ty) > HIGH_FIVE_STRAY;
      if (t >= HIGH_FIVE_MS || e.moving || strayed || e.outfit !== hf.outfit) {
        this.end(e);
      } else {
        const k = smoothstep(t / HIGH_FIVE_APPROACH_MS);
        e.greetingOffsetX = (hf.tx - hf.sx) * k;
        e.greetingOffsetY = (hf.ty - hf.sy) * k;
        return;
      }
    }
    if (e.greetingOffsetX === 0 && e.greetingOffsetY === 0) return;
    const k = Math.exp(-Math.max(0, dtSeconds) / 0.07);
    e.greetingOffsetX *= k;
    e.greetingOffsetY *= k;
    if (Math.hypot(e.greetingOffsetX, e.greetingOffsetY) < 0.01) {
      e.greetingOffsetX = 0;
      e.greetingOffsetY = 0;
    }
  }

  /** Bursts to draw now; events are forgotten once over or once both people left them. */
  bursts(entities: ReadonlyMap<number, Entity>, now: number): Burst[] {
    const live = (id: number, t0: number): boolean => entities.get(id)?.highFive?.t0 === t0;
    this.events = this.events.filter((ev) => now - ev.t0 < HIGH_FIVE_MS && (live(ev.ids[0], ev.t0) || live(ev.ids[1], ev.t0)));
    const out: Burst[] = [];
    for (const ev of this.events) {
      const t = now - ev.t0;
      if (t >= BURST_FROM_MS && t < BURST_TO_MS) {
        out.push({ x: ev.fx, y: ev.fy, alpha: 1 - (t - BURST_FROM_MS) / (BURST_TO_MS - BURST_FROM_MS) });
      }
    }
    return out;
  }

  clear(): void {
    this.events = [];
  }
}
