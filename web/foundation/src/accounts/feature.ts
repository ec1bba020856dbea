// Accounts: entry, sign-in, profile and the prompt to sign in.
import type { PageFeature } from '../PageFeature';

export const accountsFeature = {
  name: 'accounts',
  busyWhen: {
    'sign-in-prompt': (state) => state.authPrompt !== null,
  },
} satisfies PageFeature;
