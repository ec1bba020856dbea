// Conversations: media rooms, the loudspeaker, nearby listening, coworking.
import type { PageFeature } from '../PageFeature';
import { conversationsGreeting } from './greeting';
import { conversationsHandlers } from './handlers';
import { cancelMediaRetry } from './mediaRetry';
import { conversationsSenders } from './senders';

export const conversationsFeature = {
  name: 'conversations',
  handlers: conversationsHandlers,
  senders: conversationsSenders,
  greeting: conversationsGreeting,
  officeReset: () => ({ conv: null, spotlight: null }),
  stop: cancelMediaRetry,
  busyWhen: {
    conversation: (state) => state.conv !== null,
    loudspeaker: (state) => state.spotlight !== null,
    'screen-sharing': (state) => state.sharing,
  },
} satisfies PageFeature;
