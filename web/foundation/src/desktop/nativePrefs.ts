// The host's preferences and update state, as its `zarn:native-preferences`
// event reports them; a detail without a text version is not one.
export interface NativePrefs {
  readonly version: string;
  // Installed by the Windows package, so updates are possible.
  readonly enrolled: boolean;
  // Background update downloads are on.
  readonly updates: boolean;
  readonly checking: boolean;
  // The version ready to install, or empty.
  readonly pending: string;
  readonly gpu: boolean;
  // What the running process started with.
  readonly runningGpu: boolean;
}

export function readNativePrefs(detail: unknown): NativePrefs | null {
  if (typeof detail !== 'object' || detail === null) return null;
  const d = detail as Readonly<Record<string, unknown>>;
  if (typeof d['version'] !== 'string') return null;
  return {
    version: d['version'],
    enrolled: d['enrolled'] === true,
    updates: d['updates'] === true,
    checking: d['checking'] === true,
    pending: typeof d['pending'] === 'string' ? d['pending'] : '',
    gpu: d['gpu'] === true,
    runningGpu: d['runningGpu'] === true,
  };
}
