// One person in an office: who they are, what others see of them, and the
// socket that speaks for them.
import { type AvatarRecord, type PersonRecord, type Role, type ServerMessage, type Status, TokenBucket } from '@zarn/contract';
import type { UserKind } from '../accounts/users';
import { WalkingBody } from './walkingBody';

/** What the hub needs of a socket. */
export interface Link {
  send(text: string): void;
  close(code: number, reason: string): void;
}

export interface Identity {
  readonly id: number;
  readonly name: string;
  readonly avatar: AvatarRecord;
  readonly kind: UserKind;
  readonly role: Role;
  // The session the socket was opened with; its end ends the socket.
  readonly sessionHash: string;
}

export interface Follow {
  leader: number;
  // When the route to the leader is planned again.
  replanAt: number;
  // The leader's position when the route was planned.
  goalX: number;
  goalY: number;
}

// Interest radius before the page reports its own: the largest, so nobody
// near is missed.
export const DEFAULT_VIEW = 8;

/**
 * What every feature reads of a person: identity, socket, body, the record
 * others see, and what the `w` stream and movement keep per person. State
 * that only one feature reads lives in that feature (featureState.ts).
 */
export class Person {
  link: Link;
  identity: Identity;
  readonly body: WalkingBody;
  status: Status = 'available';
  note = '';
  hand = false;
  app = '';
  view = DEFAULT_VIEW;
  // Ids whose avatars this person's page has (sent in `w`, not yet left).
  readonly known = new Set<number>();
  // Full interest scan at the next tick (new socket, `sync`, `view`).
  rescan = true;
  // Interest cell of the last scan.
  cellX = Number.NaN;
  cellY = Number.NaN;
  // When others were last sent this person's position.
  sentAt = -Infinity;
  follow: Follow | null = null;
  // Whether the body is held against something while it means to move.
  stuck = false;
  // Prop index of the trigger (stairs, portal, gate) under the feet.
  trigger = -1;
  // Whether the area under the feet is a coworking one (last sent).
  cowork = false;
  // Waves, lead requests, emotes: gestures aimed at others share one limit.
  readonly poke: TokenBucket;

  constructor(link: Link, identity: Identity, x: number, y: number, now: () => number) {
    this.link = link;
    this.identity = identity;
    this.body = new WalkingBody(x, y, now());
    this.poke = new TokenBucket(10, 2, now);
  }

  get id(): number {
    return this.identity.id;
  }

  get name(): string {
    return this.identity.name;
  }

  get visible(): boolean {
    return this.status !== 'invisible';
  }

  get admin(): boolean {
    return this.identity.role === 'admin';
  }

  /** The record others see (and this person sees of themselves). */
  record(): PersonRecord {
    const r: PersonRecord = { id: this.id, n: this.name, s: this.status, av: this.identity.avatar, r: this.identity.role };
    if (this.hand) r.h = 1;
    if (this.note !== '') r.m = this.note;
    if (this.app !== '') r.app = this.app;
    return r;
  }

  send(msg: ServerMessage): void {
    this.link.send(JSON.stringify(msg));
  }
}
