// Chat: office and conversation messages, direct messages, announcements.
import type { PageFeature } from '../PageFeature';
import { chatGreeting } from './greeting';
import { chatHandlers } from './handlers';
import { chatSenders } from './senders';

export const chatFeature = {
  name: 'chat',
  handlers: chatHandlers,
  senders: chatSenders,
  greeting: chatGreeting,
  officeReset: () => ({ chat: [], unread: 0, announcement: null }),
  raises: ['zarn:recording-received'],
} satisfies PageFeature;
