// Chat: office and conversation messages, direct messages, announcements.
import type { PageFeature } from '../PageFeature';
import type { Announcement, ChatNotice, FeatureRecord } from '../store/types';
import type { ChatItem } from './chatRecords';
import { chatGreeting } from './greeting';
import type { DirectThread } from './handlers';
import { chatHandlers } from './handlers';
import { chatSenders } from './senders';
import { chatTexts } from './texts';

declare module '../session/features' {
  interface SessionFeatures {
    // "hello" and "chatPreferences": the chat notification policy.
    reloadChatPolicy?(): void;
    // "dm", "dm_hidden": the direct conversation list.
    reloadDirectList?(): void;
    // A chat or direct message from someone else: the notice, tone and
    // notification rules of the chat feature.
    chatNotice?(item: ChatItem, name: string): void;
  }
}

declare module '../session/context' {
  interface SessionState {
    // Per direct-message peer: messages up to this id are hidden.
    dmHidden: Map<number, number>;
  }
}

declare module '../store/appState' {
  interface AppState {
    // Office and conversation messages, oldest first.
    readonly chat: readonly ChatItem[];
    readonly unread: number;
    // The direct conversations as /api/dm lists them, and the one open.
    readonly dms: readonly FeatureRecord[];
    readonly dmThread: DirectThread | null;
    readonly dmUnread: number;
    readonly chatNotice: ChatNotice | null;
    readonly announcement: Announcement | null;
  }
}

export const chatFeature = {
  name: 'chat',
  texts: chatTexts,
  sessionState: () => ({ dmHidden: new Map<number, number>() }),
  initialState: () => ({ chat: [], unread: 0, dms: [], dmThread: null, dmUnread: 0, chatNotice: null, announcement: null }),
  handlers: chatHandlers,
  senders: chatSenders,
  greeting: chatGreeting,
  officeReset: () => ({ chat: [], unread: 0, announcement: null }),
  raises: ['zarn:recording-received'],
} satisfies PageFeature;
