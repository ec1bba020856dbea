// What the office world needs from the session, the avatar composer, the
// sprite catalogue and the page. The session (`OfficeSession`) and the
// renderer (`WorldView`) provide these; tests provide recorders.
import type { NearbyObject } from '../map/access';
import type { AreaRecord, CellPoint } from '../map/types';
import type { CharacterLook } from '../movement/animation';
import type { Entity } from '../movement/entity';
import type { SeatGeometry } from '../movement/seats';
import type { InMessage } from '../protocol/messages';

/** Messages the world asks the session to send. */
export interface WorldSends {
  /** "in" */
  input(msg: InMessage): void;
  /** "go" to a cell or to a person */
  goTo(target: CellPoint | { id: number }): void;
  /** "fol" (0 stops following) */
  follow(id: number): void;
  /** "use" */
  interact(cell: CellPoint): void;
  /** "view" */
  view(n: number): void;
  /** "emo" */
  emote(n: number): void;
  /** "hand" with the opposite of the current state */
  toggleHand(): void;
  /** "sync": the page is visible again and wants a fresh state */
  resume(): void;
}

export type WorldNotice = { kind: 'noRoute' } | { kind: 'following'; id: number; name: string } | { kind: 'notFollowing' };

/** What the world tells the page (store, toasts, sounds, renderer). */
export interface WorldReports {
  /** The member's current area changed (-1 and null outside every area). */
  area?(index: number, area: AreaRecord | null): void;
  running?(on: boolean): void;
  nearby?(obj: NearbyObject | null): void;
  /** The locked room the member can knock on, -1 for none. */
  knockable?(room: number): void;
  notice?(n: WorldNotice): void;
  openProfile?(id: number): void;
  /** Show an emote glyph over a person; null removes their bubble. */
  bubble?(id: number, glyph: string | null): void;
  applause?(): void;
  /** The user steered by keys: the camera follows the member again. */
  steered?(): void;
}

/** Environment the world reads each time it needs it. */
export interface WorldEnv {
  /** The page setting or the system asks for reduced motion. */
  reducedMotion(): boolean;
  /** The economy performance profile is in effect. */
  economy(): boolean;
  pageVisible(): boolean;
  /** The applause sound setting is on. */
  applauseSound(): boolean;
  /** The character of a person. */
  look(e: Entity): CharacterLook;
  /** Whether the person's collection outfit has a special move. */
  hasSpecial(e: Entity): boolean;
  /** Seat records of the sprite catalogue; absent until it is loaded. */
  seats?: SeatGeometry;
}
