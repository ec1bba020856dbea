// Office chat: checked, stored, then sent to everybody in the office (the
// sender included: the page shows a message once the service has it); the
// greeting carries the latest messages. Conversation chat (scope "g")
// belongs to a conversation; until the service groups people into
// conversations nobody is in one, so it is not accepted.
import { type ChatEntry, type ClientMessageOf, TokenBucket, textLength } from '@zarn/contract';
import { officeHistory, replyTarget, saveChat } from '../chatStore';
import { on } from '../decoders';
import type { Feature, Hub } from '../feature';
import { perPerson } from '../featureState';
import type { Person } from '../person';

export const CHAT_MAX = 500;

// Line breaks and tabs are text; other control characters are not.
// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u0008\u000b-\u001f\u007f-\u009f\u2028\u2029]/u;

const chatLimit = perPerson((hub) => new TokenBucket(8, 1, () => hub.now()));

function onChat(hub: Hub, person: Person, msg: ClientMessageOf<'chat'>): void {
  if (msg.sc !== 'o') return;
  const text = msg.text;
  if (text.trim() === '' || textLength(text) > CHAT_MAX || CONTROL.test(text)) return;
  if (!chatLimit(hub, person).take()) return;
  const { db } = hub.context;
  const spaceId = hub.space.id;
  // Mentions name people of this office; anything else is left out.
  const isMember = db.prepare('SELECT 1 FROM memberships WHERE space_id = ? AND user_id = ?').pluck();
  const mentions = [...new Set(msg.mentions ?? [])].filter((id) => isMember.get(spaceId, id) !== undefined);
  // A reply names a message of the same chat; otherwise it is not a reply.
  const author = msg.reply === undefined ? null : replyTarget(db, spaceId, 'o', null, msg.reply);
  const reply = author === null ? null : (msg.reply ?? null);
  const at = hub.now();
  const id = saveChat(db, {
    spaceId,
    scope: 'o',
    convKey: null,
    userId: person.id,
    name: person.name,
    text,
    mentions,
    reply,
    replyAuthor: author,
    at,
  });
  const entry: ChatEntry = { t: 'c', id, sc: 'o', f: person.id, x: text, ts: at };
  if (mentions.length > 0) entry.mentions = mentions;
  if (reply !== null && author !== null) {
    entry.reply = reply;
    entry.replyAuthor = author;
  }
  hub.broadcast(entry);
}

export const chat: Feature = {
  name: 'chat',
  receive: { chat: on('chat', onChat) },
  hello: (hub) => ({ chat: officeHistory(hub.context.db, hub.space.id) }),
};
