// Makes local storage fail the way private mode or a full quota does, for
// chosen keys only.
import { vi, type MockInstance } from 'vitest';

const spies: MockInstance[] = [];

function keep<T extends MockInstance>(spy: T): T {
  spies.push(spy);
  return spy;
}

// vi.restoreAllMocks does not reach spies on happy-dom's storage object.
export function restoreStorage(): void {
  for (const spy of spies.splice(0)) spy.mockRestore();
}

export function failWrites(keys: readonly string[]) {
  const original = localStorage.setItem.bind(localStorage);
  return keep(
    vi.spyOn(localStorage, 'setItem').mockImplementation((key: string, value: string) => {
      if (keys.includes(key)) throw new DOMException('quota exceeded', 'QuotaExceededError');
      original(key, value);
    }),
  );
}

export function recordWrites(order: string[]) {
  const original = localStorage.setItem.bind(localStorage);
  return keep(
    vi.spyOn(localStorage, 'setItem').mockImplementation((key: string, value: string) => {
      order.push(key);
      original(key, value);
    }),
  );
}

export function failReads() {
  return keep(
    vi.spyOn(localStorage, 'getItem').mockImplementation(() => {
      throw new DOMException('storage disabled', 'SecurityError');
    }),
  );
}
