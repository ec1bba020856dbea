// Whether the welcome dialog may be skipped: only for a user who asked for
// it, gave device consent on this browser, and whose saved devices are
// still there (checked for at most 2000 ms).
import type { AppStore } from '../store/appStore';
import { isPlainObject, LOCAL_KEYS, readJson, readText } from '../store/storage';

export const DEVICE_CHECK_MS = 2_000;

export type EnumerateDevices = () => Promise<readonly Pick<MediaDeviceInfo, 'kind' | 'label' | 'deviceId'>[]>;

export function browserDevices(): EnumerateDevices | undefined {
  const media = typeof navigator === 'undefined' ? undefined : (navigator.mediaDevices as MediaDevices | undefined);
  return media ? () => media.enumerateDevices() : undefined;
}

interface SavedDevices {
  readonly micOn: boolean;
  readonly camOn: boolean;
  readonly micId: string;
  readonly camId: string;
}

// The saved prefs as written, not merged with defaults: a record without the
// four device fields does not count.
function savedDevices(): SavedDevices | null {
  const saved = readJson(LOCAL_KEYS.prefs);
  if (!isPlainObject(saved)) return null;
  const { micOn, camOn, micId, camId } = saved;
  if (typeof micOn !== 'boolean' || typeof camOn !== 'boolean' || typeof micId !== 'string' || typeof camId !== 'string') return null;
  return { micOn, camOn, micId, camId };
}

function withinLimit<T>(promise: Promise<T>, ms: number): Promise<T | undefined> {
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      resolve(undefined);
    }, ms);
    promise.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      () => {
        clearTimeout(timer);
        resolve(undefined);
      },
    );
  });
}

async function devicesPresent(saved: SavedDevices, enumerate: EnumerateDevices | undefined): Promise<boolean> {
  if (!saved.micOn && !saved.camOn) return true;
  if (!enumerate) return false;
  const devices = await withinLimit(enumerate(), DEVICE_CHECK_MS);
  if (!devices) return false;
  // Labels are empty until the browser has granted access.
  const present = (kind: MediaDeviceKind, chosen: string) =>
    devices.some((device) => device.kind === kind && device.label !== '' && (chosen === '' || device.deviceId === chosen));
  return (!saved.micOn || present('audioinput', saved.micId)) && (!saved.camOn || present('videoinput', saved.camId));
}

export async function canSkipWelcome(store: AppStore, id: number, enumerate: EnumerateDevices | undefined): Promise<SavedDevices | null> {
  if (store.get().settings.skipWelcome !== true || id <= 0) return null;
  if (readText(LOCAL_KEYS.deviceConsent) !== String(id)) return null;
  const saved = savedDevices();
  if (!saved) return null;
  return (await devicesPresent(saved, enumerate)) ? saved : null;
}

export async function welcomeDecision(
  store: AppStore,
  id: number,
  enumerate: EnumerateDevices | undefined = browserDevices(),
): Promise<void> {
  const saved = await canSkipWelcome(store, id, enumerate);
  const skipped = saved !== null;
  store.patch({
    entryUser: id,
    welcome: !skipped,
    consent: skipped,
    micWant: skipped && saved.micOn,
    camWant: skipped && saved.camOn,
  });
}
