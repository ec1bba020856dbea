// People and presence: the roster, status, note, consent, nearby
// preferences, emotes, the hand, waves and friendships.
import type { PageFeature } from '../PageFeature';
import type { PersonRef } from '../movement/state';
import type { FeatureRecord, NearbyPrefs, PersonRecord, Status } from '../store/types';
import { peopleGreeting } from './greeting';
import { peopleHandlers } from './handlers';
import { listenForPeople } from './listen';
import { peopleSenders, stopActivity } from './senders';
import { peopleTexts } from './texts';

declare module '../session/context' {
  interface SessionState {
    // The hand state last asked for, until the roster shows it.
    handWanted: { readonly value: boolean; readonly at: number } | null;
    // Status "away" set by the idle check (so input may lift it), and the
    // time of the last key, pointer press or pointer move.
    autoAway: boolean;
    lastInput: number;
    // When the member directory was last asked for.
    directoryAt: number;
    // The desktop foreground application last reported, and its repeat.
    activity: string;
    activityTimer: ReturnType<typeof setInterval> | undefined;
  }
}

declare module '../store/appState' {
  interface AppState {
    readonly status: Status;
    readonly roster: ReadonlyMap<number, PersonRecord>;
    // The member directory and the friends, as /api/members and /api/friends list them.
    readonly directory: readonly FeatureRecord[];
    readonly friends: readonly FeatureRecord[];
    // The person whose profile is open (0 for none).
    readonly profile: number;
    // An incoming wave.
    readonly wave: PersonRef | null;
    readonly nearbyPrefs: NearbyPrefs;
    // Ids of the people near the member, ascending.
    readonly near: readonly number[];
  }
}

export const peopleFeature = {
  name: 'people',
  texts: peopleTexts,
  sessionState: () => ({ handWanted: null, autoAway: false, lastInput: 0, directoryAt: -Infinity, activity: '', activityTimer: undefined }),
  initialState: () => ({
    status: 'available',
    roster: new Map(),
    directory: [],
    friends: [],
    profile: 0,
    wave: null,
    nearbyPrefs: { mode: 'none', listen: false, share: false },
    near: [],
  }),
  handlers: peopleHandlers,
  senders: peopleSenders,
  greeting: peopleGreeting,
  officeReset: () => ({ roster: new Map(), wave: null, profile: 0, near: [] }),
  listen: listenForPeople,
  stop: stopActivity,
} satisfies PageFeature;
