// Chat's part of the greeting: the office history replaces the office
// messages (conversation messages stay), then the notification policy
// reloads.
import type { GreetingPart } from '../session/context';
import { records } from '../session/read';
import { chatItemOf, chatKey, CHAT_LIMIT } from './chatRecords';

export const chatGreeting: GreetingPart = {
  read: (ctx, { message, before, meId, slug }) => {
    const history = [];
    for (const raw of records(message.chat)) {
      const item = chatItemOf(raw, ctx.chatIds);
      if (item?.sc !== 'o') continue;
      if (item.canonical) ctx.chatSeen.admit(chatKey(meId, slug, 'o', item.id));
      history.push(item);
    }
    return { chat: [...history, ...before.chat.filter((item) => item['sc'] === 'g')].slice(-CHAT_LIMIT) };
  },
  greeted: (ctx) => {
    ctx.features.reloadChatPolicy?.();
  },
};
