// Who is in an office right now. The realtime socket reports people as they
// connect and leave; REST answers read it for their `online` flags, and ask
// the offices themselves where someone stands.
export interface Offices {
  /** Whether the person is in the office of `spaceId`, on the door prop `gate`, and may stand there. */
  standsAtGate(spaceId: number, userId: number, gate: number): boolean;
}

export class Presence {
  private readonly connections = new Map<number, number>();
  private offices: Offices | null = null;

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

  standsAtGate(spaceId: number, userId: number, gate: number): boolean {
    return this.offices?.standsAtGate(spaceId, userId, gate) ?? false;
  }
}
