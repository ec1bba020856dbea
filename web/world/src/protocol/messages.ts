// Realtime messages that movement reads or sends. Both the page and the local
// service use these shapes; they belong with the rest of the protocol and move
// there once the shared protocol module exists.
import type { MapRecord } from '../map/types';

export type Facing = 0 | 1 | 2 | 3;
export type Step = -1 | 0 | 1;
export type Status = 'available' | 'busy' | 'away' | 'invisible' | 'offline';
export type Role = 'member' | 'admin' | 'guest';

// ---- client to service ----

export interface InMessage {
  t: 'in';
  s: number;
  x: Step;
  y: Step;
  b?: true;
}

export type GoMessage = { t: 'go'; x: number; y: number } | { t: 'go'; id: number };
export interface UseMessage {
  t: 'use';
  x: number;
  y: number;
}
export interface ViewMessage {
  t: 'view';
  n: number;
}
export interface EmoMessage {
  t: 'emo';
  n: number;
}
export interface FollowMessage {
  t: 'fol';
  id: number;
}
export interface KnockMessage {
  t: 'knock';
  n: number;
}
export interface SyncMessage {
  t: 'sync';
}

// ---- service to client ----

/** Avatar record; movement reads only the collection outfit. */
export interface AvatarRecord {
  co?: string;
  [field: string]: unknown;
}

export interface PersonRecord {
  id: number;
  n: string;
  s: Status;
  av?: AvatarRecord;
  r?: Role;
  h?: number;
  m?: string;
  app?: string;
  g?: string;
  gb?: boolean;
}

export interface HelloConfig {
  x: number;
  y: number;
  speed: number;
  run?: number;
  lk?: number[];
  deny?: number[];
  [field: string]: unknown;
}

export interface HelloMessage {
  t: 'hello';
  you: number;
  role: Role;
  status: Status;
  map: MapRecord;
  roster: PersonRecord[];
  cfg: HelloConfig;
  [field: string]: unknown;
}

export interface MapMessage {
  t: 'map';
  map: MapRecord;
  deny?: number[];
  rs?: boolean;
  x?: number;
  y?: number;
  cowork?: boolean;
}

export interface DenyMessage {
  t: 'deny';
  d?: number[];
  lk?: number[];
}

/** [id, x, y, flags]: flags bits 0-1 facing, 2-3 dx+1, 4-5 dy+1, 6 running. */
export type WorldMove = [id: number, x: number, y: number, bits: number];

export interface WorldMessage {
  t: 'w';
  m?: WorldMove[];
  l?: number[];
}

export interface AckMessage {
  t: 'a';
  s: number;
  x: number;
  y: number;
}

export interface SelfMessage {
  t: 'self';
  x: number;
  y: number;
  d?: number;
  dx?: number;
  dy?: number;
  r?: boolean;
  tp?: boolean;
}

export interface GoReply {
  t: 'go';
  ok: boolean;
}

export interface FollowReply {
  t: 'fol';
  id: number;
  n?: string;
}

export interface EmoteMessage {
  t: 'e';
  id: number;
  v: number;
}

export interface HighFiveParticipant {
  id: number;
  x: number;
  y: number;
  tx: number;
  ty: number;
  dir: number;
  co?: string;
}

export interface HighFiveMessage {
  t: 'hf';
  a: HighFiveParticipant;
  b: HighFiveParticipant;
  fx: number;
  fy: number;
}

export interface HighFiveCancel {
  t: 'hfc';
  a: number;
}

/** Packs the flags byte of a world update. */
export function packMoveBits(facing: number, dx: number, dy: number, running: boolean): number {
  return (facing & 3) | ((dx + 1) & 3) << 2 | ((dy + 1) & 3) << 4 | (running ? 64 : 0);
}

export function unpackMoveBits(bits: number): { facing: Facing; dx: Step; dy: Step; running: boolean } {
  const sx = ((bits >> 2) & 3) - 1;
  const sy = ((bits >> 4) & 3) - 1;
  return {
    facing: (bits & 3) as Facing,
    // 3 in a direction field is not a valid value; treat it as no motion.
    dx: (sx > 1 ? 0 : sx) as Step,
    dy: (sy > 1 ? 0 : sy) as Step,
    running: (bits & 64) !== 0,
  };
}
