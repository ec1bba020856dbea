// One office while people are in it: who is there and where they stand,
// and the loop that hands each message, arrival, departure and tick to the
// features, then streams `w` to the people whose interest radius covers
// each mover. What a message or an arrival means is the features' business.
import type { ClientMessage, HelloMessage, ServerMessage } from '@zarn/contract';
import type { Space } from '../spaces/spaces';
import type { Feature, Hub, HubContext } from './feature';
import type { TaggedFields } from './frame';
import type { OfficeMap } from './officeMap';
import { nearestStandable } from './pathfinding';
import { Person, type Identity, type Link } from './person';
import { px, WorldStream } from './worldStream';

// A receiver of any tag; each feature's receivers are typed per tag.
interface AnyReceiver {
  decode(value: unknown): ClientMessage | null;
  handle(hub: Hub, person: Person, msg: ClientMessage): void;
}

export class SpaceHub implements Hub {
  readonly people = new Map<number, Person>();
  // Where people stood when they left, so a reload puts them back.
  private readonly places = new Map<number, { x: number; y: number }>();
  private readonly stream = new WorldStream();
  private readonly receivers = new Map<string, AnyReceiver>();

  constructor(
    public space: Space,
    readonly office: OfficeMap,
    readonly context: HubContext,
    private readonly features: readonly Feature[],
  ) {
    for (const feature of features) {
      for (const [tag, receiver] of Object.entries(feature.receive ?? {})) {
        if (this.receivers.has(tag)) throw new Error(`two features receive "${tag}"`);
        this.receivers.set(tag, receiver);
      }
    }
  }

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
      for (const f of this.features) f.replaced?.(this, held);
      this.stream.moved.add(held);
      old.close(4001, 'replaced');
      this.greet(held, true);
      return held;
    }
    const start = this.startPoint(identity, via);
    const person = new Person(link, identity, start.x, start.y, () => this.now());
    // The status chosen on an earlier socket holds, so an invisible person is not announced.
    person.status = this.context.presence.statusOf(identity.id);
    person.body.place(this.world, start.x, start.y, this.now());
    this.people.set(person.id, person);
    // Everybody in view gets the newcomer's avatar at the next tick; one who
    // left and came back within the same tick must not also be streamed as gone.
    this.stream.gone.delete(person.id);
    this.stream.moved.add(person);
    this.greet(person, false);
    return person;
  }

  /** Removes the person whose socket this is; a replaced socket removes nobody. */
  leave(person: Person, link: Link): void {
    if (person.link !== link || this.people.get(person.id) !== person) return;
    this.people.delete(person.id);
    this.places.set(person.id, { x: person.body.x, y: person.body.y });
    this.stream.moved.delete(person);
    this.stream.gone.add(person.id);
    for (const f of this.features) f.leave?.(this, person);
  }

  private startPoint(identity: Identity, via: string | undefined): { x: number; y: number } {
    const { world } = this;
    if (via !== undefined) {
      for (const f of this.features) {
        const spot = f.arrive?.(this, via, identity);
        if (spot) return spot;
      }
    }
    // Otherwise (a reload, a reconnect) where one left.
    const place = this.places.get(identity.id);
    if (place && nearestStandable(world, place.x, place.y, 0)) return place;
    const { spawn } = this.office.record;
    return nearestStandable(world, spawn.x * 16 + 8, spawn.y * 16 + 8, 96) ?? { x: spawn.x * 16 + 8, y: spawn.y * 16 + 8 };
  }

  /** The greeting: each feature's part of it. */
  private hello(person: Person): HelloMessage {
    const hello: Record<string, unknown> = { t: 'hello' };
    const cfg: Record<string, unknown> = {};
    for (const f of this.features) {
      const part = f.hello?.(this, person);
      if (!part) continue;
      const { cfg: partCfg, ...rest } = part;
      Object.assign(hello, rest);
      Object.assign(cfg, partCfg);
    }
    hello['cfg'] = cfg;
    // Every required field is some feature's part; the greeting's tests check the whole.
    return hello as unknown as HelloMessage;
  }

  private greet(person: Person, again: boolean): void {
    person.send(this.hello(person));
    for (const f of this.features) f.join?.(this, person, again);
  }

  // ---- messages ----

  /** A message from `link`; one from a socket that was replaced or has left is dropped, as is one no feature decodes. */
  receive(person: Person, link: Link, fields: TaggedFields): void {
    if (this.people.get(person.id) !== person || person.link !== link) return;
    const receiver = this.receivers.get(fields.t);
    if (!receiver) return;
    const msg = receiver.decode(fields);
    if (msg !== null) receiver.handle(this, person, msg);
  }

  broadcast(msg: ServerMessage): void {
    const text = JSON.stringify(msg);
    for (const p of this.people.values()) p.link.send(text);
  }

  broadcastExcept(except: Person, msg: ServerMessage): void {
    const text = JSON.stringify(msg);
    for (const p of this.people.values()) if (p !== except) p.link.send(text);
  }

  announce(person: Person): void {
    if (person.visible) this.broadcast({ t: 'p', a: [person.record()] });
    else person.send({ t: 'p', a: [person.record()] });
  }

  hide(person: Person): void {
    this.broadcastExcept(person, { t: 'p', d: [person.id] });
    this.stream.gone.add(person.id);
  }

  unhide(person: Person): void {
    this.stream.gone.delete(person.id);
    this.broadcastExcept(person, { t: 'p', a: [person.record()] });
    this.markMoved(person);
  }

  markMoved(person: Person): void {
    this.stream.moved.add(person);
  }

  readonly px = px;

  // ---- the tick ----

  tick(): void {
    const now = this.now();
    for (const f of this.features) f.tick?.(this, now);
    this.stream.flush(this.people, this.now());
  }

  /** Ends the office: every socket closes with `code` (service shutting down). */
  closeAll(code: number, reason: string): void {
    for (const p of this.people.values()) p.link.close(code, reason);
    this.people.clear();
  }
}
