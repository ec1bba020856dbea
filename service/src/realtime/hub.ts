// One office while people are in it: who is there, where they stand, the
// locked rooms and pending knocks, and the tick that moves everybody and
// streams `w` to the people whose interest radius covers each mover.
import type { Database } from 'better-sqlite3';
import type { ClientMessage, HelloMessage, ServerMessage, WorldMove } from '../../../web/foundation/src/contract/protocol';
import { INTEREST_CELL } from '@zarn/world';
import type { LogSink } from '../log';
import type { Space } from '../spaces/spaces';
import { RUN, SPEED } from './walkingBody';
import { officeHistory } from './chatStore';
import { dispatch } from './handlers';
import { afterMovement, beforeMovement } from './handlers/movement';
import { accessChanged, areaCounts, cfgAccess, releaseEmptyLocks, personLeft, type Knock, type Lock } from './handlers/rooms';
import { cancelHighFives } from './handlers/social';
import type { OfficeMap } from './officeMap';
import { nearestStandable } from './pathfinding';
import { Person, type Identity, type Link } from './person';

export interface HubContext {
  readonly db: Database;
  readonly now: () => number;
  readonly log: LogSink;
}

const px = (v: number): number => Math.round(v * 100) / 100;

/** A moving person's position reaches the others at least this often. */
export const W_REFRESH_MS = 500;

export class SpaceHub {
  readonly people = new Map<number, Person>();
  readonly locks = new Map<number, Lock>();
  readonly knocks = new Map<number, Knock>();
  // Where people stood when they left, so a reload puts them back.
  private readonly places = new Map<number, { x: number; y: number }>();
  private counts: number[] = [];
  private countsDirty = true;
  // Moved or turned since the last tick.
  private readonly moved = new Set<Person>();
  // Left view for everybody (left the office, turned invisible) since the last tick.
  private readonly gone = new Set<number>();

  constructor(
    public space: Space,
    readonly office: OfficeMap,
    readonly context: HubContext,
  ) {}

  get world() {
    return this.office.world;
  }

  now(): number {
    return this.context.now();
  }

  get empty(): boolean {
    return this.people.size === 0;
  }

  // ---- arriving and leaving ----

  /**
   * Enters a person with a new socket. When the same account already has a
   * socket here, that one is closed with 4001 and the person carries on
   * where they stand with the new socket.
   */
  join(identity: Identity, link: Link, via: string | undefined): Person {
    const held = this.people.get(identity.id);
    if (held) {
      const old = held.link;
      held.link = link;
      held.identity = identity;
      held.known.clear();
      held.rescan = true;
      held.ready = false;
      // The new page starts from a standing avatar: it knows nothing of the
      // keys held, the walk or the following of the page it replaces.
      held.body.advance(this.world, this.now());
      held.body.halt();
      held.follow = null;
      this.moved.add(held);
      old.close(4001, 'replaced');
      this.sendHello(held);
      accessChanged(this, [held]);
      return held;
    }
    const start = this.startPoint(identity.id, via);
    const person = new Person(link, identity, start.x, start.y, () => this.now());
    person.body.place(this.world, start.x, start.y, this.now());
    person.trigger = this.office.triggerAt(start.x, start.y)?.index ?? -1;
    this.people.set(person.id, person);
    // Everybody in view gets the newcomer's avatar at the next tick; one who
    // left and came back within the same tick must not also be streamed as gone.
    this.gone.delete(person.id);
    this.moved.add(person);
    this.countsDirty = true;
    this.sendHello(person);
    this.broadcastExcept(person, { t: 'p', a: [person.record()] });
    accessChanged(this, [person]);
    return person;
  }

  /** Removes the person whose socket this is; a replaced socket removes nobody. */
  leave(person: Person, link: Link): void {
    if (person.link !== link || this.people.get(person.id) !== person) return;
    this.people.delete(person.id);
    this.places.set(person.id, { x: person.body.x, y: person.body.y });
    this.moved.delete(person);
    this.gone.add(person.id);
    this.countsDirty = true;
    cancelHighFives(this, person);
    personLeft(this, person);
    for (const other of this.people.values()) {
      if (other.follow?.leader === person.id) {
        other.follow = null;
        other.body.stopGuide();
        other.send({ t: 'fol', id: 0 });
        this.markMoved(other);
      }
    }
    this.broadcast({ t: 'p', d: [person.id] });
    if (this.locks.size > 0) releaseEmptyLocks(this);
  }

  private startPoint(userId: number, via: string | undefined): { x: number; y: number } {
    const { world } = this;
    // Coming through a door: beside the door that leads back, wherever one
    // stood on an earlier visit.
    if (via !== undefined) {
      const gate = this.office.triggers.find((t) => t.kind === 'gate' && t.prop.space === via);
      if (gate) {
        const spot = nearestStandable(world, gate.x + gate.w / 2, gate.y + gate.h + 8, 48);
        if (spot && !this.office.triggerAt(spot.x, spot.y)) return spot;
      }
    }
    // Otherwise (a reload, a reconnect) where one left.
    const place = this.places.get(userId);
    if (place && nearestStandable(world, place.x, place.y, 0)) return place;
    const { spawn } = this.office.record;
    return nearestStandable(world, spawn.x * 16 + 8, spawn.y * 16 + 8, 96) ?? { x: spawn.x * 16 + 8, y: spawn.y * 16 + 8 };
  }

  hello(person: Person): HelloMessage {
    const roster = [...this.people.values()].filter((p) => p === person || p.visible).map((p) => p.record());
    const areas = this.office.record.areas;
    const area = areas[person.body.rule.area];
    person.cowork = area?.purpose === 'cowork';
    return {
      t: 'hello',
      you: person.id,
      role: person.identity.role,
      status: person.status,
      office: this.space.name,
      map: this.office.wire,
      roster,
      chat: officeHistory(this.context.db, this.space.id),
      cfg: {
        x: px(person.body.x),
        y: px(person.body.y),
        speed: SPEED,
        run: RUN,
        // No media server on this service: calls are not offered.
        media: false,
        spatial: false,
        cowork: person.cowork,
        meeting: false,
        ...cfgAccess(this, person),
        collections: false,
        collectionsSandbox: false,
      },
    };
  }

  /** The greeting, and the people counts the page shows until they change. */
  private sendHello(person: Person): void {
    person.send(this.hello(person));
    if (this.counts.length > 0) person.send({ t: 'ac', c: this.counts });
  }

  // ---- messages ----

  /** A message from `link`; one from a socket that was replaced or has left is dropped. */
  receive(person: Person, link: Link, msg: ClientMessage): void {
    if (this.people.get(person.id) !== person || person.link !== link) return;
    dispatch(this, person, msg);
  }

  send(person: Person, msg: ServerMessage): void {
    person.send(msg);
  }

  broadcast(msg: ServerMessage): void {
    const text = JSON.stringify(msg);
    for (const p of this.people.values()) p.link.send(text);
  }

  broadcastExcept(except: Person, msg: ServerMessage): void {
    const text = JSON.stringify(msg);
    for (const p of this.people.values()) if (p !== except) p.link.send(text);
  }

  /** Sends a person's changed record: to everybody, or, while invisible, only to themselves. */
  announce(person: Person): void {
    if (person.visible) this.broadcast({ t: 'p', a: [person.record()] });
    else person.send({ t: 'p', a: [person.record()] });
  }

  /** Person turned invisible: gone from everybody else's roster and view. */
  hide(person: Person): void {
    this.broadcastExcept(person, { t: 'p', d: [person.id] });
    this.gone.add(person.id);
    this.countsDirty = true;
  }

  /** Person visible again: back in the rosters; the next tick puts the avatar back. */
  unhide(person: Person): void {
    this.gone.delete(person.id);
    this.broadcastExcept(person, { t: 'p', a: [person.record()] });
    this.markMoved(person);
    this.countsDirty = true;
  }

  markMoved(person: Person): void {
    this.moved.add(person);
  }

  areaChanged(): void {
    this.countsDirty = true;
  }

  /** Position messages use pixels rounded to 1/100: the page's tolerance is 0.1. */
  readonly px = px;

  // ---- the tick ----

  tick(): void {
    const now = this.now();
    for (const person of this.people.values()) {
      beforeMovement(this, person, now);
      const areaBefore = person.body.rule.area;
      const result = person.body.advance(this.world, now);
      // Pages extrapolate a moving avatar along its direction with the same
      // collision rule, so a straight walk needs only an occasional
      // correction; turns, stops and getting stuck go out at once.
      if (result.turned || (result.moved && now - person.sentAt >= W_REFRESH_MS) || (result.stuck && !person.stuck)) this.moved.add(person);
      if (result.moved || result.stuck || result.turned) person.stuck = result.stuck;
      afterMovement(this, person, result);
      if (person.body.rule.area !== areaBefore) this.countsDirty = true;
    }
    if (this.locks.size > 0) releaseEmptyLocks(this);
    if (this.moved.size > 0) this.countsDirty = true;
    if (this.countsDirty) {
      this.countsDirty = false;
      const counts = areaCounts(this);
      if (counts.length !== this.counts.length || counts.some((c, i) => c !== this.counts[i])) {
        this.counts = counts;
        this.broadcast({ t: 'ac', c: counts });
      }
    }
    this.stream();
  }

  /**
   * One `w` per person per tick: who moved in their view, who left it. Each
   * entry is formatted once per tick and shared by every page that gets it.
   */
  private stream(): void {
    const moved = this.moved;
    const gone = this.gone;
    const entries = new Map<Person, string>();
    const entry = (p: Person): string => {
      let text = entries.get(p);
      if (text === undefined) {
        const move: WorldMove = [p.id, px(p.body.x), px(p.body.y), p.body.bits];
        text = JSON.stringify(move);
        entries.set(p, text);
      }
      return text;
    };
    for (const viewer of this.people.values()) {
      const cx = Math.floor(viewer.body.x / INTEREST_CELL);
      const cy = Math.floor(viewer.body.y / INTEREST_CELL);
      const full = viewer.rescan || cx !== viewer.cellX || cy !== viewer.cellY;
      if (!full && moved.size === 0 && gone.size === 0) continue;
      viewer.rescan = false;
      viewer.cellX = cx;
      viewer.cellY = cy;
      const n = viewer.view;
      const m: string[] = [];
      const l: number[] = [];
      const consider = (p: Person): void => {
        if (p === viewer) return;
        const inView =
          p.visible && Math.abs(Math.floor(p.body.x / INTEREST_CELL) - cx) <= n && Math.abs(Math.floor(p.body.y / INTEREST_CELL) - cy) <= n;
        if (inView) {
          if (moved.has(p) || !viewer.known.has(p.id)) {
            viewer.known.add(p.id);
            m.push(entry(p));
          }
        } else if (viewer.known.delete(p.id)) {
          l.push(p.id);
        }
      };
      if (full) for (const p of this.people.values()) consider(p);
      else for (const p of moved) consider(p);
      for (const id of gone) if (viewer.known.delete(id)) l.push(id);
      if (full) {
        // Ids known from before that are no longer in the office.
        for (const id of viewer.known) {
          if (!this.people.has(id)) {
            viewer.known.delete(id);
            l.push(id);
          }
        }
      }
      if (m.length === 0 && l.length === 0) continue;
      // The JSON of a WorldMessage, put together from the shared entries.
      const parts = ['{"t":"w"'];
      if (m.length > 0) parts.push(`,"m":[${m.join(',')}]`);
      if (l.length > 0) parts.push(`,"l":[${l.join(',')}]`);
      parts.push('}');
      viewer.link.send(parts.join(''));
    }
    const now = this.now();
    for (const p of moved) p.sentAt = now;
    moved.clear();
    gone.clear();
  }

  /** Ends the office: every socket closes with `code` (service shutting down). */
  closeAll(code: number, reason: string): void {
    for (const p of this.people.values()) p.link.close(code, reason);
    this.people.clear();
  }
}
