// Activities: games, room activities, calendar reminders, recordings,
// provider notices and the hub.
import type { PageFeature } from '../PageFeature';
import type { FeatureRecord } from '../store/types';
import { activitiesHandlers } from './handlers';
import { activitiesTexts } from './texts';

declare module '../session/features' {
  interface SessionFeatures {
    // "games" and "gt": the games catalogue and one bot's table.
    reloadGames?(): void;
    reloadGameTable?(botId: number): void;
    // "tg": events, polls, watching and music of the current room.
    reloadTogether?(kind: string): void;
    // "experience": the hub data.
    reloadExperience?(): void;
  }
}

declare module '../store/appState' {
  interface AppState {
    // The held cards of the poker table, the table the member sits at (0 for
    // none) and the rules shown.
    readonly gameHeld: readonly boolean[];
    readonly myTable: number;
    readonly gameRules: string;
    // Events, polls, watching and music of the room, as /api/together answers.
    readonly together: FeatureRecord | null;
    // The hub is offered.
    readonly experienceEnabled: boolean;
  }
}

export const activitiesFeature = {
  name: 'activities',
  texts: activitiesTexts,
  initialState: () => ({
    gameHeld: [false, false, false, false, false],
    myTable: 0,
    gameRules: '',
    together: null,
    experienceEnabled: false,
  }),
  handlers: activitiesHandlers,
  busyWhen: {
    'game-table': (state) => state.myTable !== 0,
  },
  raises: ['zarn:music-library', 'zarn:recording-changed', 'zarn:provider-change'],
} satisfies PageFeature;
