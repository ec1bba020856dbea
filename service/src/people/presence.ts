// Who is in an office right now. The realtime socket reports people as they
// connect and leave; REST answers read it for their `online` flags.
export class Presence {
  private readonly connections = new Map<number, number>();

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
}
