// The office world without pixels: the installed map, the member's local
// mover, everybody else, seats, gestures and the proximity checks. The
// renderer draws from it and the session feeds it the service's messages.
import { nearestInteractive, ProximityWatch } from '../map/access';
import type { MapRecord } from '../map/types';
import { WorldMap } from '../map/world';
import { choosePose, type Pose } from '../movement/animation';
import { applyEmote } from '../movement/emotes';
import { applyWorldMove, createEntity, stepOther, UNKNOWN_NAME, type Entity } from '../movement/entity';
import { hiddenPosition } from '../movement/hearing';
import { HighFives, type Burst } from '../movement/highFive';
import { InterestReport } from '../movement/interest';
import { LocalMover, type Dir } from '../movement/localMover';
import { personAt } from '../movement/picking';
import { SeatIndex } from '../movement/seats';
import { blendSeat, updateSitting } from '../movement/sitting';
import { findStoreyTrip, tripFrame, type StoreyTrip, type TripFrame } from '../movement/storeyTrip';
import type { KeyControls } from '../input/keys';
import type { PointerActions } from '../input/pointer';
import type {
  AckMessage,
  DenyMessage,
  EmoteMessage,
  FollowReply,
  GoReply,
  HelloMessage,
  HighFiveCancel,
  HighFiveMessage,
  MapMessage,
  PersonRecord,
  Role,
  SelfMessage,
  WorldMessage,
} from '../protocol/messages';
import type { WorldEnv, WorldReports, WorldSends } from './hooks';

/** The service's own echo of an emote the member just played is not played twice. */
const OWN_EMOTE_ECHO_MS = 2000;

export interface Viewport {
  width: number;
  height: number;
  scale: number;
}

export class OfficeWorld implements KeyControls {
  world: WorldMap | null = null;
  seats: SeatIndex | null = null;
  readonly mover: LocalMover;
  readonly entities = new Map<number, Entity>();
  meId = 0;
  role: Role = 'member';
  deny: ReadonlySet<number> = new Set();
  locked: ReadonlySet<number> = new Set();
  /** Id of the person followed, 0 for none. */
  following = 0;
  trip: StoreyTrip | null = null;

  private readonly poses = new Map<number, Pose>();
  private readonly roster = new Map<number, PersonRecord>();
  private readonly highFives = new HighFives();
  private readonly proximity: ProximityWatch;
  private readonly interest: InterestReport;
  private lastFrame: number | null = null;
  private tripView: TripFrame | null = null;
  private ownEmote: { v: number; at: number } | null = null;

  constructor(
    private readonly sends: WorldSends,
    private readonly reports: WorldReports,
    private readonly env: WorldEnv,
    private readonly clock: () => number,
  ) {
    this.mover = new LocalMover({
      input: (msg) => {
        sends.input(msg);
      },
      running: (on) => reports.running?.(on),
      area: (index) => reports.area?.(index, this.world?.map.areas[index] ?? null),
      steered: () => reports.steered?.(),
    });
    this.proximity = new ProximityWatch({
      knockable: (room) => reports.knockable?.(room),
      nearby: (obj) => reports.nearby?.(obj),
    });
    this.interest = new InterestReport((n) => {
      sends.view(n);
    });
  }

  // ---- session messages ----

  /** "hello": a fresh view of the office. */
  hello(msg: HelloMessage): void {
    // The member is placed afresh below; no area report for the old position.
    this.mover.placed = false;
    this.setMap(msg.map, msg.cfg.deny ?? []);
    this.locked = new Set(msg.cfg.lk ?? []);
    this.role = msg.role;
    this.following = 0;
    this.trip = null;
    this.tripView = null;
    this.highFives.clear();
    for (const id of [...this.entities.keys()]) if (id !== msg.you) this.entities.delete(id);
    this.setMember(msg.you, msg.cfg.x, msg.cfg.y, msg.cfg.speed, msg.cfg.run);
    this.setRoster(msg.roster);
    this.interest.reset();
  }

  /** Installs a map; people stay and find their seats again. */
  setMap(map: MapRecord, deny: Iterable<number>): void {
    this.world = new WorldMap(map);
    this.seats = new SeatIndex(this.world, this.env.seats);
    this.deny = new Set(deny);
    this.mover.setDeny(this.deny);
    this.mover.setWorld(this.world);
    this.proximity.reset();
  }

  /** "map": a new map, maybe without the others, maybe with a teleport. */
  applyMap(msg: MapMessage): void {
    this.setMap(msg.map, msg.deny ?? this.deny);
    if (msg.rs === true) {
      for (const id of [...this.entities.keys()]) if (id !== this.meId) this.entities.delete(id);
    }
    if (typeof msg.x === 'number' && typeof msg.y === 'number') this.teleport(msg.x, msg.y);
  }

  /** "deny": new denied areas and locked rooms. */
  applyDeny(msg: DenyMessage): void {
    this.setAccess(msg.d ?? [], msg.lk ?? []);
  }

  setAccess(deny: Iterable<number>, locked: Iterable<number>): void {
    this.deny = new Set(deny);
    this.locked = new Set(locked);
    this.mover.setDeny(this.deny);
  }

  /** Session end: nothing is left. */
  clear(): void {
    this.world = null;
    this.seats = null;
    this.entities.clear();
    this.poses.clear();
    this.roster.clear();
    this.highFives.clear();
    this.deny = new Set();
    this.locked = new Set();
    this.meId = 0;
    this.following = 0;
    this.trip = null;
    this.tripView = null;
    this.mover.setWorld(null);
    this.mover.placed = false;
    this.proximity.reset();
    this.interest.reset();
  }

  setMember(id: number, x: number, y: number, speed: number | undefined, runMul: number | undefined): void {
    const now = this.clock();
    this.meId = id;
    this.mover.place(x, y, speed, runMul, now);
    let e = this.entities.get(id);
    if (!e) {
      e = createEntity(id, x, y, now);
      this.entities.set(id, e);
    }
    e.tx = x;
    e.ty = y;
    e.ox = 0;
    e.oy = 0;
    e.x = x;
    e.y = y;
    this.applyRosterTo(e);
  }

  setRole(role: Role): void {
    this.role = role;
  }

  /** The whole roster (from "hello"). */
  setRoster(people: readonly PersonRecord[]): void {
    this.roster.clear();
    for (const p of people) this.roster.set(p.id, p);
    for (const e of this.entities.values()) this.applyRosterTo(e);
  }

  /** "p": people added or changed, and removed. */
  applyPeople(added: readonly PersonRecord[], removed: readonly number[]): void {
    for (const id of removed) this.roster.delete(id);
    for (const p of added) this.roster.set(p.id, p);
    for (const id of [...removed, ...added.map((p) => p.id)]) {
      const e = this.entities.get(id);
      if (e) this.applyRosterTo(e);
    }
  }

  private applyRosterTo(e: Entity): void {
    const p = this.roster.get(e.id);
    e.name = p?.n ?? UNKNOWN_NAME;
    e.status = p?.s ?? 'available';
    e.hand = p?.h === 1;
    e.outfit = typeof p?.av?.co === 'string' ? p.av.co : '';
  }

  /** "w": others moved or left. The member's own id is ignored. */
  applyWorld(msg: WorldMessage): void {
    const now = this.clock();
    for (const m of msg.m ?? []) {
      const [id, x, y, bits] = m;
      if (id === this.meId || !Number.isFinite(x) || !Number.isFinite(y)) continue;
      let e = this.entities.get(id);
      if (!e) {
        e = createEntity(id, x, y, now);
        this.entities.set(id, e);
        this.applyRosterTo(e);
      }
      applyWorldMove(e, x, y, bits, now);
    }
    for (const id of msg.l ?? []) {
      if (id === this.meId) continue;
      this.entities.delete(id);
      this.poses.delete(id);
    }
  }

  /** "a" */
  applyAck(msg: AckMessage): void {
    this.mover.acknowledge(msg.s, msg.x, msg.y);
  }

  /** "self": the service moved the member; a teleport between storeys may play the stairs trip. */
  applySelf(msg: SelfMessage): void {
    const now = this.clock();
    let trip: StoreyTrip | null = null;
    if (msg.tp === true && this.world && this.mover.placed && !this.env.reducedMotion()) {
      trip = findStoreyTrip(this.world, [this.mover.displayX, this.mover.displayY], [msg.x, msg.y], now);
    }
    this.mover.applySelf(msg, now);
    if (msg.tp === true) {
      this.trip = trip;
      this.tripView = null;
    }
  }

  /** "go" answer. */
  applyGo(msg: GoReply): void {
    if (msg.ok) {
      this.mover.startGuided(true);
    } else {
      this.mover.destination = null;
      this.reports.notice?.({ kind: 'noRoute' });
    }
  }

  /** "fol" answer: following someone, or not any more. */
  applyFollow(msg: FollowReply): void {
    if (msg.id !== 0) {
      this.following = msg.id;
      this.mover.startGuided(false);
      this.reports.notice?.({ kind: 'following', id: msg.id, name: msg.n ?? this.roster.get(msg.id)?.n ?? UNKNOWN_NAME });
      return;
    }
    const was = this.following;
    this.following = 0;
    if (this.mover.guided) this.mover.endGuided(this.clock());
    this.mover.destination = null;
    if (was !== 0) this.reports.notice?.({ kind: 'notFollowing' });
  }

  /** "e" */
  applyEmote(msg: EmoteMessage): void {
    const now = this.clock();
    if (msg.id === this.meId && this.ownEmote?.v === msg.v && now - this.ownEmote.at < OWN_EMOTE_ECHO_MS) {
      this.ownEmote = null;
      return;
    }
    this.playEmote(msg.id, msg.v, now);
  }

  /** "hf" */
  applyHighFive(msg: HighFiveMessage): void {
    const ids = this.highFives.start(this.entities, msg, this.clock());
    for (const id of ids ?? []) this.reports.bubble?.(id, null);
  }

  /** "hfc" */
  applyHighFiveCancel(msg: HighFiveCancel): void {
    const e = this.entities.get(msg.a);
    if (e) this.highFives.end(e);
  }

  // ---- the member's controls ----

  press(source: string, dir: Dir): void {
    this.mover.press(source, dir, this.clock());
  }

  release(source: string): void {
    this.mover.release(source, this.clock());
  }

  setDirection(dx: number, dy: number): void {
    this.mover.setDirection(dx, dy, this.clock());
  }

  setRunKey(down: boolean): void {
    this.mover.setRunKey(down, this.clock());
  }

  toggleRun(): void {
    this.mover.toggleRun(this.clock());
  }

  releaseKeys(): void {
    this.mover.releaseKeys(this.clock());
  }

  /** The member plays an emote: sent, and shown at once. */
  emote(n: number): void {
    if (!this.mover.placed) return;
    const now = this.clock();
    this.sends.emote(n);
    this.ownEmote = { v: n, at: now };
    this.playEmote(this.meId, n, now);
  }

  toggleHand(): void {
    this.sends.toggleHand();
  }

  /** Key X or the hint button: stop and use the object nearby. */
  use(): void {
    if (!this.world || !this.mover.placed) return;
    const near = nearestInteractive(this.world, this.mover.mx, this.mover.my);
    if (!near) return;
    this.mover.stop(this.clock());
    this.sends.interact(near.cell);
  }

  /** Walks to a cell: the marker goes to its centre and the service finds the way. */
  goToCell(cx: number, cy: number): void {
    if (!this.mover.placed) return;
    this.mover.destination = { x: cx * 16 + 8, y: cy * 16 + 8 };
    this.sends.goTo({ x: cx, y: cy });
  }

  setGuided(on: boolean): void {
    if (on) this.mover.startGuided(false);
    else if (this.mover.guided) this.mover.endGuided(this.clock());
  }

  clearDestination(): void {
    this.mover.destination = null;
  }

  /** An instant move of the member (no glide, no stairs trip). */
  teleport(x: number, y: number): void {
    if (!this.mover.placed) return;
    this.mover.jumpTo(x, y, this.clock());
    this.trip = null;
    this.tripView = null;
  }

  /** What clicks on the map do (for `PointerIntent`). */
  pointerActions(): PointerActions {
    return {
      openProfile: (id) => this.reports.openProfile?.(id),
      follow: (id) => {
        this.sends.follow(id);
      },
      goToCell: (cx, cy) => {
        this.goToCell(cx, cy);
      },
    };
  }

  private playEmote(id: number, v: number, now: number): void {
    const e = this.entities.get(id);
    if (!e) return;
    const effect = applyEmote(e, v, this.env.look(e), this.env.hasSpecial(e), now);
    if (effect.bubble !== null) this.reports.bubble?.(id, effect.bubble);
    if (effect.applause && this.env.pageVisible() && this.env.applauseSound()) this.reports.applause?.();
  }

  // ---- page visibility ----

  /** The page was hidden: held keys are let go (the renderer stops its frame loop). */
  pageHidden(): void {
    this.releaseKeys();
  }

  /** The page is visible again: no catch-up over the hidden time, and a fresh state is asked for. */
  pageShown(): void {
    this.lastFrame = null;
    this.mover.advance(this.clock());
    this.sends.resume();
  }

  // ---- per frame ----

  frame(now: number = this.clock(), view?: Viewport): void {
    const dt = this.lastFrame === null ? 0 : Math.min(1, Math.max(0, (now - this.lastFrame) / 1000));
    this.lastFrame = now;
    const m = this.mover;
    m.frame(now);
    const me = this.entities.get(this.meId);
    if (me && m.placed) {
      me.tx = m.mx;
      me.ty = m.my;
      me.ox = m.vox;
      me.oy = m.voy;
      me.dx = m.dx;
      me.dy = m.dy;
      me.dir = m.facing;
      me.run = m.running || (m.guided && m.guidedRun);
      me.moving = m.moving;
    }
    const economy = this.env.economy();
    for (const e of this.entities.values()) {
      if (e !== me) stepOther(this.world, e, dt, m.speed, m.runMul);
      this.highFives.update(e, e.tx, e.ty, now, dt);
      updateSitting(e, this.seats, e.tx, e.ty, now, dt);
      const [bx, by] = blendSeat(e, e.tx + e.ox, e.ty + e.oy);
      e.x = bx + e.greetingOffsetX;
      e.y = by + e.greetingOffsetY;
      this.poses.set(e.id, choosePose(e, this.env.look(e), now, economy));
    }
    if (this.trip && me) {
      const f = tripFrame(this.trip, now);
      if (f.done) {
        this.trip = null;
        this.tripView = null;
      } else {
        this.tripView = f;
        me.x = f.x;
        me.y = f.y;
        const pose = this.poses.get(me.id);
        if (pose) pose.dir = f.facing;
      }
    }
    if (m.placed) {
      this.proximity.tick(now, {
        world: this.world,
        x: m.mx,
        y: m.my,
        area: m.area,
        locked: this.locked,
        member: { id: this.meId, admin: this.role === 'admin' },
      });
    }
    if (view) this.interest.update(view.width, view.height, view.scale);
  }

  // ---- what the renderer and the hearing rules read ----

  /** The member's displayed position. */
  position(): [number, number] {
    return [this.mover.displayX, this.mover.displayY];
  }

  pose(id: number): Pose | undefined {
    return this.poses.get(id);
  }

  /** The stairs trip frame being shown, if any. */
  tripFrame(): TripFrame | null {
    return this.tripView;
  }

  bursts(now: number = this.clock()): Burst[] {
    return this.highFives.bursts(this.entities, now);
  }

  /** Positions of the others for hearing: as drawn, or extrapolated while the page is hidden. */
  audioPositions(hidden: boolean, now: number = this.clock()): Map<number, [number, number]> {
    const out = new Map<number, [number, number]>();
    for (const e of this.entities.values()) {
      if (e.id === this.meId) continue;
      out.set(e.id, hidden ? hiddenPosition(this.world, e, now, this.mover.speed, this.mover.runMul) : [e.x, e.y]);
    }
    return out;
  }

  personAt(wx: number, wy: number, visible?: (e: Entity) => boolean): number {
    return personAt(this.entities.values(), wx, wy, visible);
  }
}
