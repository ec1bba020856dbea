// AppStore: one immutable snapshot of the shared page state. A patch makes a
// new snapshot by shallow merge and notifies every subscriber; views select
// what they need.
import { useSyncExternalStore } from 'react';
import {
  DEFAULT_SETTINGS,
  loadAvatar,
  loadPrefs,
  loadSettings,
  normaliseAvatar,
  type Avatar,
  type Prefs,
  type Settings,
} from './records';
import { LOCAL_KEYS, readText, removeKey, writeText } from './storage';
import type {
  Announcement,
  AuthPrompt,
  ChatNotice,
  ConnState,
  DemoInfo,
  FeatureRecord,
  GateOffer,
  NearbyAudience,
  NearbyPrefs,
  ObjectContent,
  PersonRecord,
  Phase,
  Role,
  SpaceListEntry,
  SpaceRef,
  Status,
  UserKind,
} from './types';

export interface AppState {
  // phase and connection
  readonly phase: Phase;
  readonly conn: ConnState;
  readonly ready: boolean;
  // identity
  readonly meId: number;
  readonly role: Role;
  readonly status: Status;
  readonly kind: UserKind;
  readonly email: string;
  readonly entryUser: number;
  // space
  readonly office: string;
  readonly space: SpaceRef;
  readonly spaces: readonly SpaceListEntry[];
  readonly canCreateSpaces: boolean;
  readonly openJoin: boolean;
  readonly gate: GateOffer | null;
  readonly demo: DemoInfo | null;
  readonly notice: string;
  readonly authPrompt: AuthPrompt | null;
  // feature flags
  readonly mediaAvailable: boolean;
  readonly collectionsPreview: boolean;
  readonly collectionsSandbox: boolean;
  readonly experienceEnabled: boolean;
  // media consent
  readonly welcome: boolean;
  readonly consent: boolean;
  readonly micWant: boolean;
  readonly camWant: boolean;
  readonly mic: boolean;
  readonly cam: boolean;
  readonly sharing: boolean;
  readonly deviceError: string;
  // people
  readonly roster: ReadonlyMap<number, PersonRecord>;
  readonly directory: readonly FeatureRecord[];
  readonly friends: readonly FeatureRecord[];
  readonly profile: number;
  // conversation and chat
  readonly conv: FeatureRecord | null;
  readonly chat: readonly FeatureRecord[];
  readonly chatPolicy: FeatureRecord;
  readonly unread: number;
  readonly dms: readonly FeatureRecord[];
  readonly dmThread: FeatureRecord | null;
  readonly dmUnread: number;
  readonly chatNotice: ChatNotice | null;
  readonly nearbyPrefs: NearbyPrefs;
  readonly nearbyAudience: NearbyAudience;
  readonly spotlight: FeatureRecord | null;
  readonly announcement: Announcement | null;
  // world
  readonly currentArea: string;
  readonly currentAreaIndex: number;
  readonly floor: number;
  readonly nearby: FeatureRecord | null;
  readonly object: ObjectContent | null;
  readonly following: FeatureRecord | null;
  readonly leadRequest: FeatureRecord | null;
  readonly locked: readonly number[];
  readonly knock: FeatureRecord | null;
  readonly wave: FeatureRecord | null;
  readonly areaCounts: readonly number[];
  readonly boardKey: string;
  readonly running: boolean;
  readonly myAvatar: Avatar;
  // games and together
  readonly gamesInfo: FeatureRecord | null;
  readonly tables: FeatureRecord;
  readonly myTable: number;
  readonly gameFocus: number;
  readonly gameCard: string;
  readonly gameDraw: readonly unknown[];
  readonly gameHeld: readonly boolean[];
  readonly gameNear: readonly unknown[];
  readonly gameTrips: FeatureRecord;
  readonly gameRules: string;
  readonly together: FeatureRecord | null;
  readonly watchDialog: string;
  // ui
  readonly toast: string;
  readonly settings: Settings;
  readonly prefs: Prefs;
}

export function initialState(saved: { settings: Settings; prefs: Prefs; avatar: Avatar }): AppState {
  return {
    phase: 'boot',
    conn: 'connecting',
    ready: false,
    meId: 0,
    role: 'member',
    status: 'available',
    kind: '',
    email: '',
    entryUser: 0,
    office: '',
    space: { slug: '', name: '' },
    spaces: [],
    canCreateSpaces: false,
    openJoin: false,
    gate: null,
    demo: null,
    notice: '',
    authPrompt: null,
    mediaAvailable: false,
    collectionsPreview: false,
    collectionsSandbox: false,
    experienceEnabled: false,
    welcome: false,
    consent: false,
    micWant: saved.prefs.micOn,
    camWant: saved.prefs.camOn,
    mic: false,
    cam: false,
    sharing: false,
    deviceError: '',
    roster: new Map(),
    directory: [],
    friends: [],
    profile: 0,
    conv: null,
    chat: [],
    chatPolicy: {},
    unread: 0,
    dms: [],
    dmThread: null,
    dmUnread: 0,
    chatNotice: null,
    nearbyPrefs: { mode: 'none', listen: false, share: false },
    nearbyAudience: { listening: [], listeners: [] },
    spotlight: null,
    announcement: null,
    currentArea: '',
    currentAreaIndex: -1,
    floor: 0,
    nearby: null,
    object: null,
    following: null,
    leadRequest: null,
    locked: [],
    knock: null,
    wave: null,
    areaCounts: [],
    boardKey: '',
    running: false,
    myAvatar: saved.avatar,
    gamesInfo: null,
    tables: {},
    myTable: 0,
    gameFocus: 0,
    gameCard: '',
    gameDraw: [],
    gameHeld: [false, false, false, false, false],
    gameNear: [],
    gameTrips: {},
    gameRules: '',
    together: null,
    watchDialog: '',
    toast: '',
    settings: saved.settings,
    prefs: saved.prefs,
  };
}

export const DEFAULT_TOAST_MS = 4000;

type Listener = () => void;

export class AppStore {
  private state: AppState;
  private readonly listeners = new Set<Listener>();
  private toastTimer: ReturnType<typeof setTimeout> | undefined;

  constructor(state: AppState) {
    this.state = state;
  }

  // Reads the saved records; a record that cannot be read yields its defaults.
  static fromStorage(): AppStore {
    return new AppStore(initialState({ settings: loadSettings(), prefs: loadPrefs(), avatar: loadAvatar() }));
  }

  get = (): AppState => this.state;

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  patch = (partial: Partial<AppState>): void => {
    this.state = { ...this.state, ...partial };
    for (const listener of [...this.listeners]) listener();
  };

  // Write first, patch after: a failed write leaves the store as it was and
  // the error goes to the caller.
  saveSettings = (partial: Partial<Settings>): void => {
    const settings = { ...this.state.settings, ...partial };
    writeText(LOCAL_KEYS.settings, JSON.stringify(settings));
    this.patch({ settings });
  };

  savePrefs = (partial: Partial<Prefs>): void => {
    const prefs = { ...this.state.prefs, ...partial };
    writeText(LOCAL_KEYS.prefs, JSON.stringify(prefs));
    this.patch({ prefs });
  };

  // Writes prefs, then settings (when given), then the background photo (when
  // given). A failing write restores every key already written to its earlier
  // value, or removes it if it had none, and the error is passed on.
  savePrefsAndSettings = (prefsPart: Partial<Prefs>, settingsPart?: Partial<Settings>, photo?: string): void => {
    const prefs = { ...this.state.prefs, ...prefsPart };
    const settings = { ...this.state.settings, ...settingsPart };
    const writes: [string, string][] = [[LOCAL_KEYS.prefs, JSON.stringify(prefs)]];
    if (settingsPart !== undefined && Object.keys(settingsPart).length > 0) {
      writes.push([LOCAL_KEYS.settings, JSON.stringify(settings)]);
    }
    if (photo !== undefined) writes.push([LOCAL_KEYS.bgPhoto, photo]);

    const written: [string, string | null][] = [];
    try {
      for (const [key, value] of writes) {
        const before = readText(key);
        writeText(key, value);
        written.push([key, before]);
      }
    } catch (error) {
      for (const [key, before] of written.reverse()) {
        try {
          if (before === null) removeKey(key);
          else writeText(key, before);
        } catch {
          // Nothing more can be done for a key that cannot be restored.
        }
      }
      throw error;
    }
    this.patch(settingsPart !== undefined && Object.keys(settingsPart).length > 0 ? { prefs, settings } : { prefs });
  };

  saveAvatar = (avatar: Avatar): void => {
    const myAvatar = normaliseAvatar(avatar);
    writeText(LOCAL_KEYS.avatar, JSON.stringify(myAvatar));
    this.patch({ myAvatar });
  };

  // A newer toast replaces the older one and gets its own full duration.
  toast = (text: string, durationMs: number = DEFAULT_TOAST_MS): void => {
    if (this.toastTimer !== undefined) clearTimeout(this.toastTimer);
    this.patch({ toast: text });
    this.toastTimer = setTimeout(() => {
      this.toastTimer = undefined;
      this.patch({ toast: '' });
    }, durationMs);
  };
}

// Views re-render when the selected value changes (compared with Object.is).
export function useStoreOf<T>(store: AppStore, selector: (state: AppState) => T): T {
  return useSyncExternalStore(store.subscribe, () => selector(store.get()));
}

export { DEFAULT_SETTINGS };
