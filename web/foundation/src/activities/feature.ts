// Activities: games, room activities, calendar reminders, recordings,
// provider notices and the hub.
import type { PageFeature } from '../PageFeature';
import { activitiesHandlers } from './handlers';

export const activitiesFeature = {
  name: 'activities',
  handlers: activitiesHandlers,
  busyWhen: {
    'game-table': (state) => state.myTable !== 0,
  },
  raises: ['zarn:music-library', 'zarn:recording-changed', 'zarn:provider-change'],
} satisfies PageFeature;
