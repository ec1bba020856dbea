// Shapes held by the page store. Records that the world protocol and the
// feature modules define in full are typed here only as far as the store
// itself relies on them.

export type Phase = 'boot' | 'join' | 'play';
export type ConnState = 'connecting' | 'open' | 'reconnecting' | 'replaced';
export type Role = 'member' | 'admin' | 'guest';
export type Status = 'available' | 'busy' | 'away' | 'invisible';
export type UserKind = '' | 'account' | 'guest' | 'legacy';

// Entries of the roster (hello `roster`, `p.a`).
export type { PersonRecord } from '@zarn/contract';

export interface SpaceRef {
  readonly slug: string;
  readonly name: string;
}

export interface SpaceListEntry extends SpaceRef {
  readonly icon?: string;
  readonly role?: string;
}

// A door dialog waiting for an answer.
export interface GateOffer {
  readonly slug: string;
  readonly name: string;
  readonly from: string;
  readonly guest: boolean;
}

export interface DemoInfo {
  readonly nextReset?: number;
  readonly resetHours?: number;
}

export interface AuthPrompt {
  readonly reason: 'needed' | 'save';
}

export interface NearbyPrefs {
  readonly mode: 'none' | 'all' | 'team';
  readonly listen: boolean;
  readonly share: boolean;
}

// Records whose content belongs to the feature that owns them (the world
// protocol, chat, games, ...): the store only holds and hands them on.
export type FeatureRecord = Readonly<Record<string, unknown>>;

// The announcement banner ("ann": sender name and text).
export interface Announcement {
  readonly name: string;
  readonly text: string;
}

// The in-page chat banner.
export interface ChatNotice {
  readonly scope: string;
  readonly peer: number;
  readonly name: string;
  readonly text: string;
  readonly key: string;
}

// The content of an interactive prop ("obj"): kind, label and the note text
// or an https address.
export interface ObjectContent {
  readonly k: string;
  readonly l: string;
  readonly d: string;
}
