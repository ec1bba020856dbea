// What a feature of the office socket registers, and the part of an office
// (SpaceHub) it may use. The hub is handed the list of features and never
// imports them; features import this file, not the hub.
import type { Database } from 'better-sqlite3';
import type { ClientMessageOf, ClientTag, HelloConfig, HelloMessage, ServerMessage } from '@zarn/contract';
import type { WorldMap } from '@zarn/world';
import type { LogSink } from '../log';
import type { Presence } from '../people/presence';
import type { Space } from '../spaces/spaces';
import type { OfficeMap } from './officeMap';
import type { Identity, Link, Person } from './person';

export interface HubContext {
  readonly db: Database;
  readonly now: () => number;
  readonly log: LogSink;
  readonly presence: Presence;
}

/** One office while people are in it, as features see it. */
export interface Hub {
  readonly space: Space;
  readonly office: OfficeMap;
  readonly world: WorldMap;
  readonly context: HubContext;
  /** Everybody here, by person id. */
  readonly people: ReadonlyMap<number, Person>;
  now(): number;
  leave(person: Person, link: Link): void;
  broadcast(msg: ServerMessage): void;
  broadcastExcept(except: Person, msg: ServerMessage): void;
  /** Sends a person's changed record: to everybody, or, while invisible, only to themselves. */
  announce(person: Person): void;
  /** Person turned invisible: gone from everybody else's roster and view. */
  hide(person: Person): void;
  /** Person visible again: back in the rosters; the next tick puts the avatar back. */
  unhide(person: Person): void;
  /** The person's position goes out with the next tick. */
  markMoved(person: Person): void;
  /** Position messages use pixels rounded to 1/100: the page's tolerance is 0.1. */
  px(v: number): number;
}

/** Checks one message (its `t` included); null drops it. */
export type Decoder<T extends ClientTag> = (value: unknown) => ClientMessageOf<T> | null;
export type Handler<T extends ClientTag> = (hub: Hub, person: Person, msg: ClientMessageOf<T>) => void;

/** A tag's decoder and its handler, registered together. */
export interface Receiver<T extends ClientTag> {
  readonly decode: Decoder<T>;
  readonly handle: Handler<T>;
}

export type Receivers = { readonly [T in ClientTag]?: Receiver<T> };

/** A feature's part of the greeting; the parts of all features make the whole `hello`. */
export type HelloPart = Partial<Omit<HelloMessage, 't' | 'cfg'>> & { cfg?: Partial<HelloConfig> };

export interface Feature {
  readonly name: string;
  /** The page's messages this feature answers, by tag. */
  readonly receive?: Receivers;
  /** Where someone coming from the space `via` (through a door) appears, or null. */
  readonly arrive?: (hub: Hub, via: string, who: Identity) => { x: number; y: number } | null;
  /** The same person again with a new socket: reset what the old page had, before the greeting. */
  readonly replaced?: (hub: Hub, person: Person) => void;
  readonly hello?: (hub: Hub, person: Person) => HelloPart;
  /** After the greeting; `again` when a new socket replaced the person's old one. */
  readonly join?: (hub: Hub, person: Person, again: boolean) => void;
  /** After the person was taken out of `hub.people`. */
  readonly leave?: (hub: Hub, person: Person) => void;
  /** Once per tick, in the order of the feature list, before the positions go out. */
  readonly tick?: (hub: Hub, now: number) => void;
}
