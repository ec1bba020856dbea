// The member's own avatar under local control with client-side prediction:
// it moves at once, tells the service only the direction, and reconciles
// with the service's acknowledgements.
import type { WorldMap } from '../map/world';
import type { Facing, InMessage, SelfMessage, Step } from '../protocol/messages';
import { DIAGONAL, moveBody, type AccessRule } from './collision';

export type Dir = 'left' | 'right' | 'up' | 'down';

export const DEFAULT_SPEED = 72;
export const DEFAULT_RUN = 2;
export const HISTORY = 64;
export const HEARTBEAT_MS = 400;
/** Corrections within this are noise. */
export const ACK_TOLERANCE = 0.1;
/** Corrections and offsets beyond this are shown as jumps. */
export const JUMP = 128;
/** A service move closer than this to the drawn avatar glides instead of jumping. */
export const SELF_GLIDE = 24;

export interface MoverHooks {
  /** Sends "in". */
  input(msg: InMessage): void;
  /** The running state (held XOR toggled) changed. */
  running?(on: boolean): void;
  /** The member now stands in another area (index, -1 for none). */
  area?(index: number): void;
  /** The user steered with a direction: guided walking is over and the camera follows again. */
  steered?(): void;
}

interface HistoryEntry {
  s: number;
  x: number;
  y: number;
}

export function facingOf(dx: number, dy: number, current: Facing): Facing {
  if (dx < 0) return 1;
  if (dx > 0) return 2;
  if (dy < 0) return 3;
  if (dy > 0) return 0;
  return current;
}

const toStep = (v: number | undefined): Step => (v === undefined || v === 0 ? 0 : v < 0 ? -1 : 1);

export class LocalMover {
  mx = 0;
  my = 0;
  vox = 0;
  voy = 0;
  dx: Step = 0;
  dy: Step = 0;
  facing: Facing = 0;
  speed = DEFAULT_SPEED;
  runMul = DEFAULT_RUN;
  seq = 0;
  lastAck = 0;
  guided = false;
  guidedRun = false;
  destination: { x: number; y: number } | null = null;
  /** Whether the greeting placed the member; before that nothing moves. */
  placed = false;

  private readonly held = new Map<string, Dir>();
  private runToggle = false;
  private runKey = false;
  private history: HistoryEntry[] = [];
  private lastAdvance: number | null = null;
  private lastFrame: number | null = null;
  private lastSend = -Infinity;
  private world: WorldMap | null = null;
  private readonly rule: AccessRule & { deny: Set<number> } = { deny: new Set(), area: -1 };
  private reportedArea: number | null = null;

  constructor(private readonly hooks: MoverHooks) {}

  get running(): boolean {
    return this.runKey !== this.runToggle;
  }

  get alwaysRun(): boolean {
    return this.runToggle;
  }

  get moving(): boolean {
    return this.dx !== 0 || this.dy !== 0;
  }

  get area(): number {
    return this.rule.area;
  }

  /** The drawn position: prediction plus the visual offset. */
  get displayX(): number {
    return this.mx + this.vox;
  }

  get displayY(): number {
    return this.my + this.voy;
  }

  /** Sequence numbers still waiting for an acknowledgement. */
  get pending(): readonly number[] {
    return this.history.map((h) => h.s);
  }

  setWorld(world: WorldMap | null): void {
    this.world = world;
    if (this.placed) this.updateArea();
  }

  setDeny(deny: Iterable<number>): void {
    this.rule.deny = new Set(deny);
  }

  /** The greeting: position, speed and run factor; everything else starts afresh. */
  place(x: number, y: number, speed: number | undefined, runMul: number | undefined, now: number): void {
    this.speed = typeof speed === 'number' && speed > 0 ? speed : DEFAULT_SPEED;
    this.runMul = typeof runMul === 'number' && runMul > 0 ? runMul : DEFAULT_RUN;
    this.placed = true;
    this.guided = false;
    this.guidedRun = false;
    this.destination = null;
    // A new session numbers its inputs afresh.
    this.seq = 0;
    this.lastAck = 0;
    this.lastSend = -Infinity;
    this.lastFrame = now;
    this.reportedArea = null;
    this.jumpTo(x, y, now);
    if (this.runKey) {
      this.runKey = false;
      this.hooks.running?.(this.running);
    }
  }

  /** A jump without a glide (teleport by "self" or "map"): direction, keys and history are cleared. */
  jumpTo(x: number, y: number, now: number): void {
    this.mx = x;
    this.my = y;
    this.vox = 0;
    this.voy = 0;
    this.dx = 0;
    this.dy = 0;
    this.held.clear();
    this.history = [];
    // Acknowledgements of inputs sent before the jump must not pull the member back.
    this.lastAck = this.seq;
    this.lastAdvance = now;
    this.updateArea();
  }

  // ---- direction input ----

  press(source: string, dir: Dir, now: number): void {
    this.held.set(source, dir);
    this.applyHeld(now);
  }

  release(source: string, now: number): void {
    if (!this.held.delete(source)) return;
    this.applyHeld(now);
  }

  heldDirection(): [Step, Step] {
    let l = 0;
    let r = 0;
    let u = 0;
    let d = 0;
    for (const dir of this.held.values()) {
      if (dir === 'left') l = 1;
      else if (dir === 'right') r = 1;
      else if (dir === 'up') u = 1;
      else d = 1;
    }
    return [(r - l) as Step, (d - u) as Step];
  }

  private applyHeld(now: number): void {
    const [dx, dy] = this.heldDirection();
    this.setDirection(dx, dy, now);
  }

  setDirection(dxIn: number, dyIn: number, now: number): void {
    if (!this.placed) return;
    const dx = toStep(dxIn);
    const dy = toStep(dyIn);
    let tookOver = false;
    if (dx !== 0 || dy !== 0) {
      tookOver = this.guided;
      this.guided = false;
      this.destination = null;
      this.hooks.steered?.();
    } else if (this.guided) {
      // Letting go of keys does not interrupt the service's walk.
      return;
    }
    // Taking over from a guided walk is always told, even in the same direction.
    if (dx === this.dx && dy === this.dy && !tookOver) return;
    this.advance(now);
    this.dx = dx;
    this.dy = dy;
    this.facing = facingOf(dx, dy, this.facing);
    this.sendDirection(now);
  }

  private sendDirection(now: number): void {
    this.advance(now);
    this.seq += 1;
    this.history.push({ s: this.seq, x: this.mx, y: this.my });
    if (this.history.length > HISTORY) this.history.splice(0, this.history.length - HISTORY);
    const msg: InMessage = { t: 'in', s: this.seq, x: this.dx, y: this.dy };
    if (this.running) msg.b = true;
    this.hooks.input(msg);
    this.lastSend = now;
  }

  setRunKey(down: boolean, now: number): void {
    if (this.runKey === down) return;
    this.advance(now);
    this.runKey = down;
    this.runningChanged(now);
  }

  toggleRun(now: number): void {
    this.advance(now);
    this.runToggle = !this.runToggle;
    this.runningChanged(now);
  }

  private runningChanged(now: number): void {
    this.hooks.running?.(this.running);
    if (this.placed && (this.moving || this.guided)) this.sendDirection(now);
  }

  /** All directions cleared and the run key let go (focus lost, dialogs, hub pages). */
  releaseKeys(now: number): void {
    const runWasHeld = this.runKey;
    this.held.clear();
    if (runWasHeld) {
      this.advance(now);
      this.runKey = false;
      this.hooks.running?.(this.running);
    }
    if (!this.placed) return;
    if (!this.guided && this.moving) {
      this.setDirection(0, 0, now);
    } else if (runWasHeld && this.guided) {
      this.sendDirection(now);
    }
  }

  /** Stops and forgets the held keys (before using an object). */
  stop(now: number): void {
    this.held.clear();
    if (!this.placed) return;
    const wasGuided = this.guided;
    this.guided = false;
    this.destination = null;
    if (!wasGuided && !this.moving) return;
    this.advance(now);
    this.dx = 0;
    this.dy = 0;
    this.sendDirection(now);
  }

  // ---- guided walking ----

  /** The service walks the member ("go" accepted, or following someone). */
  startGuided(forgetKeys: boolean): void {
    this.guided = true;
    if (forgetKeys) this.held.clear();
  }

  /** Following ended: back to the keys that are held now. */
  endGuided(now: number): void {
    this.guided = false;
    this.destination = null;
    if (!this.placed) return;
    const [dx, dy] = this.heldDirection();
    this.advance(now);
    this.dx = dx;
    this.dy = dy;
    this.facing = facingOf(dx, dy, this.facing);
    this.sendDirection(now);
  }

  // ---- per frame ----

  /** Moves the prediction to `now` along the current direction. */
  advance(now: number): void {
    const last = this.lastAdvance;
    this.lastAdvance = now;
    if (last === null || !this.world || !this.placed || !this.moving) return;
    const dt = Math.min(1, Math.max(0, (now - last) / 1000));
    if (dt === 0) return;
    const fast = this.running || (this.guided && this.guidedRun);
    const distance = this.speed * (fast ? this.runMul : 1) * dt;
    [this.mx, this.my] = moveBody(this.world, this.mx, this.my, this.dx, this.dy, distance, this.rule);
    this.updateArea();
  }

  frame(now: number): void {
    const last = this.lastFrame ?? now;
    this.lastFrame = now;
    this.advance(now);
    this.decayOffset((now - last) / 1000);
    if (this.placed && !this.guided && this.moving && now - this.lastSend >= HEARTBEAT_MS) this.sendDirection(now);
  }

  /** Lets the visual offset fade without ever drawing the avatar walking backwards. */
  decayOffset(dtIn: number): void {
    const dt = Math.min(0.1, dtIn);
    if (dt <= 0) return;
    const k = 1 - Math.exp(-dt / 0.12);
    const limit = 0.6 * this.speed * DIAGONAL * dt;
    const shrink = (v: number, d: number): number => {
      let s = v * k;
      if (d !== 0 && Math.sign(v) === d) s = Math.sign(v) * Math.min(Math.abs(s), limit);
      return v - s;
    };
    this.vox = shrink(this.vox, this.dx);
    this.voy = shrink(this.voy, this.dy);
    const len = Math.hypot(this.vox, this.voy);
    if (len < 0.02 || len > JUMP) {
      this.vox = 0;
      this.voy = 0;
    }
  }

  // ---- service answers ----

  /** "a": the service's position after applying input `s`. */
  acknowledge(s: number, x: number, y: number): void {
    const i = this.history.findIndex((h) => h.s === s);
    let base: { x: number; y: number };
    if (i >= 0) {
      const entry = this.history[i];
      if (!entry) return;
      base = entry;
    } else if (s > this.lastAck) {
      base = { x: this.mx, y: this.my };
    } else {
      return;
    }
    const bx = base.x;
    const by = base.y;
    this.lastAck = Math.max(this.lastAck, s);
    this.history = this.history.filter((h) => h.s > s);
    const cx = x - bx;
    const cy = y - by;
    if (Math.abs(cx) <= ACK_TOLERANCE && Math.abs(cy) <= ACK_TOLERANCE) return;
    this.mx += cx;
    this.my += cy;
    for (const h of this.history) {
      h.x += cx;
      h.y += cy;
    }
    if (Math.hypot(cx, cy) > JUMP) {
      this.vox = 0;
      this.voy = 0;
    } else {
      // The avatar stays where it was drawn and glides to the corrected place.
      this.vox -= cx;
      this.voy -= cy;
    }
    this.updateArea();
  }

  /** "self": the service moved the member (guided walk, teleport). */
  applySelf(msg: SelfMessage, now: number): void {
    if (!this.placed) return;
    const px = this.displayX;
    const py = this.displayY;
    this.guidedRun = msg.r === true;
    if (msg.d !== undefined) this.facing = (msg.d & 3) as Facing;
    if (msg.tp === true) {
      this.jumpTo(msg.x, msg.y, now);
      return;
    }
    this.mx = msg.x;
    this.my = msg.y;
    this.vox = 0;
    this.voy = 0;
    this.lastAdvance = now;
    if (Math.hypot(px - msg.x, py - msg.y) <= SELF_GLIDE) {
      this.vox = px - msg.x;
      this.voy = py - msg.y;
    }
    this.dx = toStep(msg.dx);
    this.dy = toStep(msg.dy);
    this.updateArea();
  }

  private updateArea(): void {
    this.rule.area = this.world ? this.world.areaAt(this.mx, this.my) : -1;
    if (this.rule.area !== this.reportedArea) {
      this.reportedArea = this.rule.area;
      this.hooks.area?.(this.rule.area);
    }
  }
}
