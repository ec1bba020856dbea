// The visit: the socket's own life (greeting, map, keepalive, readiness).
import type { PageFeature } from '../PageFeature';
import { visitGreeting } from './greeting';
import { visitHandlers } from './handlers';

export const visitFeature = {
  name: 'visit',
  handlers: visitHandlers,
  greeting: visitGreeting,
  officeReset: () => ({ conn: 'connecting', ready: false }),
  busyWhen: {
    'office-not-live': ({ phase, ready, conn }) => phase !== 'play' || !ready || conn !== 'open',
  },
  raises: ['zarn:map-updated'],
} satisfies PageFeature;
