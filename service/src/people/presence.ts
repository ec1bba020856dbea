// Who is in an office right now, and the status each account chose last.
// The realtime socket reports people as they connect and leave; REST answers
// read it for their `online` flags, ask the offices themselves where
// someone stands, and tell them of a saved profile.
import type { AvatarRecord, Status } from '@zarn/contract';

export interface Offices {
  /** Whether the person is in the office of `spaceId`, on the door prop `gate`, and may stand there. */
  standsAtGate(spaceId: number, userId: number, gate: number): boolean;
  /** The person saved a new name and look: every office they are in shows it at once. */
  profileSaved(userId: number, name: string, avatar: AvatarRecord): void;
}

export class Presence {
  private readonly connections = new Map<number, number>();
  private offices: Offices | null = null;
  // Kept across sockets and spaces: a new socket must not announce someone invisible.
  private readonly statuses = new Map<number, Status>();

  /** The realtime side, once it runs. */
  attach(offices: Offices): void {
    this.offices = offices;
  }

  enter(userId: number): void {
    this.connections.set(userId, (this.connections.get(userId) ?? 0) + 1);
  }

  leave(userId: number): void {
    const left = (this.connections.get(userId) ?? 0) - 1;
    if (left > 0) this.connections.set(userId, left);
    else this.connections.delete(userId);
  }

  isOnline(userId: number): boolean {
    return this.connections.has(userId);
  }

  statusOf(userId: number): Status {
    return this.statuses.get(userId) ?? 'available';
  }

  keepStatus(userId: number, status: Status): void {
    if (status === 'available') this.statuses.delete(userId);
    else this.statuses.set(userId, status);
  }

  standsAtGate(spaceId: number, userId: number, gate: number): boolean {
    return this.offices?.standsAtGate(spaceId, userId, gate) ?? false;
  }

  profileSaved(userId: number, name: string, avatar: AvatarRecord): void {
    this.offices?.profileSaved(userId, name, avatar);
  }
}
