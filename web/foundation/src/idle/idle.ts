// The idle test used before any automatic reload or update. Each module that
// can make the office busy registers its own condition here, so a new
// feature adds its check without touching a central list.

export type BusyTest = () => boolean;

const conditions = new Map<string, BusyTest>();

// Registers a condition under a unique name; returns the function that
// removes it. A second registration under the same name replaces the first.
export function registerBusyCondition(name: string, isBusy: BusyTest): () => void {
  conditions.set(name, isBusy);
  return () => {
    if (conditions.get(name) === isBusy) conditions.delete(name);
  };
}

// The names of the conditions that hold now. A condition that throws counts
// as busy: an automatic reload must never interrupt work by mistake.
export function busyReasons(): string[] {
  const reasons: string[] = [];
  for (const [name, isBusy] of conditions) {
    let busy: boolean;
    try {
      busy = isBusy();
    } catch {
      busy = true;
    }
    if (busy) reasons.push(name);
  }
  return reasons;
}

export function isOfficeIdle(): boolean {
  return busyReasons().length === 0;
}
