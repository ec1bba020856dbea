// Conversations: media rooms, the loudspeaker, nearby listening, coworking.
import type { ConversationJoin, NearMessage, SpotOn } from '@zarn/contract';
import type { PageFeature } from '../PageFeature';
import { conversationsGreeting } from './greeting';
import type { Loudspeaker, OpenConversation } from './handlers';
import { conversationsHandlers } from './handlers';
import { cancelMediaRetry } from './mediaRetry';
import { conversationsSenders } from './senders';
import { conversationsTexts } from './texts';

declare module '../session/features' {
  interface SessionFeatures {
    // The media rooms: conversation, loudspeaker and nearby rooms.
    joinConversationMedia?(message: ConversationJoin, recovery: boolean): void;
    leaveConversationMedia?(): void;
    loudspeaker?(message: SpotOn | null): void;
    nearbyRoom?(message: NearMessage): void;
    // The connection left "open": nearby rooms close, turn detection resets.
    connectionLost?(): void;
  }
}

declare module '../session/context' {
  interface SessionState {
    cowork: boolean;
    spatial: boolean;
    // Media room of the current conversation ('' without one) and chat keys.
    chatRoom: string;
    chatKeys: number;
    mediaRecoveryPending: boolean;
    lastMediaRetry: number;
    mediaRetryAttempt: number;
    // A scheduled automatic media retry.
    mediaRetryTimer: ReturnType<typeof setTimeout> | undefined;
  }
}

declare module '../store/appState' {
  interface AppState {
    readonly conv: OpenConversation | null;
    readonly spotlight: Loudspeaker | null;
    // The service offers media (calls).
    readonly mediaAvailable: boolean;
    // The welcome dialog before devices are used, the member's media consent,
    // the devices wanted and those live.
    readonly welcome: boolean;
    readonly consent: boolean;
    readonly micWant: boolean;
    readonly camWant: boolean;
    readonly mic: boolean;
    readonly cam: boolean;
    readonly sharing: boolean;
  }
}

export const conversationsFeature = {
  name: 'conversations',
  texts: conversationsTexts,
  sessionState: () => ({
    cowork: false,
    spatial: false,
    chatRoom: '',
    chatKeys: 0,
    mediaRecoveryPending: false,
    lastMediaRetry: 0,
    mediaRetryAttempt: 0,
    mediaRetryTimer: undefined,
  }),
  initialState: (saved) => ({
    conv: null,
    spotlight: null,
    mediaAvailable: false,
    welcome: false,
    consent: false,
    micWant: saved.prefs.micOn,
    camWant: saved.prefs.camOn,
    mic: false,
    cam: false,
    sharing: false,
  }),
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
