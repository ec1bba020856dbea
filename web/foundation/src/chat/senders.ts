// Writing to the office or the current conversation.
import type { ChatScope } from '@zarn/contract';
import type { SenderContext } from '../session/context';

export const chatSenders = {
  // Conversation chat ("g") goes only into the conversation whose chat key
  // the draft was written for.
  chat: (
    ctx: SenderContext,
    scope: Exclude<ChatScope, 'd'>,
    message: string,
    conversationKey: number,
    mentions: readonly number[] = [],
    reply = 0,
  ): boolean => {
    if (message === '') return false;
    if (scope === 'g' && ctx.store.get().conv?.['chatKey'] !== conversationKey) return false;
    return ctx.send({
      t: 'chat',
      sc: scope,
      text: message,
      ...(mentions.length > 0 ? { mentions: [...mentions] } : {}),
      ...(reply > 0 ? { reply } : {}),
    });
  },
};
