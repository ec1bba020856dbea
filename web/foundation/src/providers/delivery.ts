// Cross-tab delivery of calendar reminders, kept in IndexedDB (database
// "zarn-calendar-delivery", store "delivery"): the device id each user polls
// with, the receipts some tab showed recently, and the calendar event starts
// already announced. A read-modify-write runs inside one readwrite
// transaction, which IndexedDB serialises across the tabs of the browser.
import { eventStartReceipt } from '@zarn/contract';
import { CALENDAR_DELIVERY_DB } from '../store/storage';

export const RECEIPT_HOLD_MS = 60_000;
export const EVENT_HOLD_MS = 30_000;

export interface DeliveryStore {
  // Runs `change` on the value under `key` and stores what it returns;
  // resolves with that value.
  update<T>(key: string, change: (current: unknown) => T): Promise<T>;
}

// Within one tab only: where IndexedDB is missing or refuses (private mode).
export class MemoryDeliveryStore implements DeliveryStore {
  private readonly values = new Map<string, unknown>();

  update<T>(key: string, change: (current: unknown) => T): Promise<T> {
    const next = change(this.values.get(key));
    this.values.set(key, next);
    return Promise.resolve(next);
  }
}

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => {
      resolve(req.result);
    };
    req.onerror = () => {
      reject(req.error ?? new Error('IndexedDB request failed'));
    };
  });
}

export class IndexedDbDeliveryStore implements DeliveryStore {
  private db: Promise<IDBDatabase> | undefined;

  constructor(private readonly factory: IDBFactory) {}

  private open(): Promise<IDBDatabase> {
    this.db ??= new Promise<IDBDatabase>((resolve, reject) => {
      const opening = this.factory.open(CALENDAR_DELIVERY_DB.name, 1);
      opening.onupgradeneeded = () => {
        if (!opening.result.objectStoreNames.contains(CALENDAR_DELIVERY_DB.store))
          opening.result.createObjectStore(CALENDAR_DELIVERY_DB.store);
      };
      opening.onsuccess = () => {
        resolve(opening.result);
      };
      opening.onerror = () => {
        reject(opening.error ?? new Error('IndexedDB open failed'));
      };
      opening.onblocked = () => {
        reject(new Error('IndexedDB open blocked'));
      };
    });
    this.db.catch(() => {
      this.db = undefined;
    });
    return this.db;
  }

  async update<T>(key: string, change: (current: unknown) => T): Promise<T> {
    const db = await this.open();
    const transaction = db.transaction(CALENDAR_DELIVERY_DB.store, 'readwrite');
    const store = transaction.objectStore(CALENDAR_DELIVERY_DB.store);
    const done = new Promise<void>((resolve, reject) => {
      transaction.oncomplete = () => {
        resolve();
      };
      transaction.onerror = () => {
        reject(transaction.error ?? new Error('IndexedDB transaction failed'));
      };
      transaction.onabort = () => {
        reject(transaction.error ?? new Error('IndexedDB transaction aborted'));
      };
    });
    const next = change(await request(store.get(key)));
    store.put(next, key);
    await done;
    return next;
  }
}

// IndexedDB when it works, else this tab's memory.
export class FallbackDeliveryStore implements DeliveryStore {
  private readonly memory = new MemoryDeliveryStore();

  constructor(private readonly primary: DeliveryStore | null) {}

  async update<T>(key: string, change: (current: unknown) => T): Promise<T> {
    if (this.primary) {
      try {
        return await this.primary.update(key, change);
      } catch {
        // Private mode or a broken database: this tab still works alone.
      }
    }
    return this.memory.update(key, change);
  }
}

export function browserDeliveryStore(): DeliveryStore {
  const factory = typeof indexedDB === 'undefined' ? null : indexedDB;
  return new FallbackDeliveryStore(factory ? new IndexedDbDeliveryStore(factory) : null);
}

// 32 random bytes in base64url without padding.
export function newDeviceId(random: (bytes: Uint8Array) => Uint8Array = (bytes) => crypto.getRandomValues(bytes)): string {
  const bytes = random(new Uint8Array(32));
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/gu, '-').replace(/\//gu, '_').replace(/=+$/u, '');
}

const DEVICE_SHAPE = /^[A-Za-z0-9_-]{43}$/u;

// The device id of this browser for this user, made on first use.
export function deviceId(store: DeliveryStore, userId: number): Promise<string> {
  return store.update(`device:${userId}`, (current) =>
    typeof current === 'string' && DEVICE_SHAPE.test(current) ? current : newDeviceId(),
  );
}

type Holds = Record<string, number>;

function liveHolds(current: unknown, now: number): Holds {
  const holds: Holds = {};
  if (typeof current !== 'object' || current === null) return holds;
  for (const [key, until] of Object.entries(current)) if (typeof until === 'number' && until > now) holds[key] = until;
  return holds;
}

// Of `keys`, those no tab has claimed within `holdMs`; they are claimed now.
async function claim(
  store: DeliveryStore,
  record: string,
  keys: readonly string[],
  now: number,
  holdMs: number,
): Promise<ReadonlySet<string>> {
  const fresh = new Set<string>();
  await store.update(record, (current) => {
    fresh.clear();
    const holds = liveHolds(current, now);
    for (const key of keys) {
      if (holds[key] !== undefined) continue;
      holds[key] = now + holdMs;
      fresh.add(key);
    }
    return holds;
  });
  return fresh;
}

// Receipts of reminders that no tab showed in the last 60000 ms.
export function claimReceipts(
  store: DeliveryStore,
  userId: number,
  receipts: readonly string[],
  now: number,
): Promise<ReadonlySet<string>> {
  return claim(store, `receipts:${userId}`, receipts, now, RECEIPT_HOLD_MS);
}

// Whether this tab may announce the start of calendar event `eventId` that
// came over the realtime connection: the key of its mirrored provider notice.
export function claimEventStart(store: DeliveryStore, userId: number, eventId: number, now: number): Promise<boolean> {
  return claimEventDelivery(store, userId, 'google', eventStartReceipt(eventId), now);
}

// Whether this tab may announce a calendar event start: at most once in
// 30000 ms across the user's tabs, whichever way the event arrived
// (`source` "google" for provider reminders).
export async function claimEventDelivery(
  store: DeliveryStore,
  userId: number,
  source: string,
  eventKey: string,
  now: number,
): Promise<boolean> {
  const key = `${source}:${eventKey}`;
  return (await claim(store, `events:${userId}`, [key], now, EVENT_HOLD_MS)).has(key);
}
