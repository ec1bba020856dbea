// What feature modules built on top of the session plug into it: data they
// reload when the service says it changed, the chat notice decision, the
// physical whiteboard model and the media rooms. Each feature provides its
// part once at start-up; a part nobody provided is simply not done (the
// store still follows the messages).
import type { BoardMessage, ConversationJoin, NearMessage, SpotOn } from '../contract/protocol';
import type { ChatItem } from '../chat/chatRecords';

export interface SessionFeatures {
  // "hello" and "chatPreferences": the chat notification policy.
  reloadChatPolicy?(): void;
  // "dm", "dm_hidden": the direct conversation list.
  reloadDirectList?(): void;
  // "games" and "gt": the games catalogue and one bot's table.
  reloadGames?(): void;
  reloadGameTable?(botId: number): void;
  // "tg": events, polls, watching and music of the current room.
  reloadTogether?(kind: string): void;
  // "experience": the hub data.
  reloadExperience?(): void;
  // A chat or direct message from someone else: the notice, tone and
  // notification rules of the chat feature.
  chatNotice?(item: ChatItem, name: string): void;
  // "wb": the physical whiteboard model.
  board?(message: BoardMessage): void;
  // The media rooms: conversation, loudspeaker and nearby rooms.
  joinConversationMedia?(message: ConversationJoin, recovery: boolean): void;
  leaveConversationMedia?(): void;
  loudspeaker?(message: SpotOn | null): void;
  nearbyRoom?(message: NearMessage): void;
  // The connection left "open": nearby rooms close, turn detection resets.
  connectionLost?(): void;
  // Desktop host only: the main window is behind other windows.
  desktopBackground?(): boolean;
}

const features: SessionFeatures = {};

export function provideSessionFeatures(part: Partial<SessionFeatures>): void {
  Object.assign(features, part);
}

export function sessionFeatures(): SessionFeatures {
  return features;
}
