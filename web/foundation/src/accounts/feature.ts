// Accounts: entry, sign-in, profile and the prompt to sign in.
import type { PageFeature } from '../PageFeature';
import type { Avatar } from '../store/records';
import type { AuthPrompt, DemoInfo, UserKind } from '../store/types';
import { accountsTexts } from './texts';

declare module '../store/appState' {
  interface AppState {
    readonly kind: UserKind;
    readonly email: string;
    // The user the entry was made for (0 before one).
    readonly entryUser: number;
    readonly authPrompt: AuthPrompt | null;
    readonly myAvatar: Avatar;
    readonly demo: DemoInfo | null;
    // Anyone may join (development or the public demo).
    readonly openJoin: boolean;
  }
}

export const accountsFeature = {
  name: 'accounts',
  texts: accountsTexts,
  initialState: (saved) => ({ kind: '', email: '', entryUser: 0, authPrompt: null, myAvatar: saved.avatar, demo: null, openJoin: false }),
  busyWhen: {
    'sign-in-prompt': (state) => state.authPrompt !== null,
  },
} satisfies PageFeature;
