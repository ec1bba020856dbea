// Names a map asks for that the current pack does not have: each is noted
// once, so a broken map costs one warning per name, not one per frame.
export class MissingLog {
  private readonly seen = new Set<string>();
  constructor(
    private readonly warn: (message: string) => void = (m) => {
      console.warn(m);
    },
  ) {}

  note(what: string, name: string): void {
    const key = `${what} ${name}`;
    if (this.seen.has(key)) return;
    this.seen.add(key);
    this.warn(`art: no ${what} "${name}" in this pack`);
  }

  get names(): string[] {
    return [...this.seen];
  }
}
