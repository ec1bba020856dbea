// One small handler per tag, grouped by feature. A tag without a handler
// here (media tokens, physical whiteboards: features this service does not
// have yet) is ignored like an unknown one.
import type { ClientMessage, ClientMessageOf, ClientTag } from '../../../../web/foundation/src/contract/protocol';
import type { SpaceHub } from '../hub';
import type { Person } from '../person';
import { onChat } from './chat';
import { onFollow, onGo, onHome, onIn, onSync, onView } from './movement';
import { onDeskCheck, onKnock, onKnockAnswer, onLock, onUse } from './rooms';
import { onActivity, onConsent, onEmote, onHand, onLead, onLocate, onNearby, onNote, onStatus, onWave } from './social';

type Handlers = { [T in ClientTag]?: (hub: SpaceHub, person: Person, msg: ClientMessageOf<T>) => void };

const HANDLERS: Handlers = {
  ping: (_hub, person, msg) => {
    person.send({ t: 'pong', c: msg.c });
  },
  in: onIn,
  go: onGo,
  sync: onSync,
  view: onView,
  fol: onFollow,
  home: onHome,
  use: onUse,
  emo: onEmote,
  hand: onHand,
  st: onStatus,
  note: onNote,
  consent: onConsent,
  nearby: onNearby,
  activity: onActivity,
  wave: onWave,
  lead: onLead,
  loc: onLocate,
  lock: onLock,
  knock: onKnock,
  kans: onKnockAnswer,
  desk_check: onDeskCheck,
  chat: onChat,
  ready: (_hub, person) => {
    person.ready = true;
  },
};

export function dispatch(hub: SpaceHub, person: Person, msg: ClientMessage): void {
  const handler = HANDLERS[msg.t] as ((hub: SpaceHub, person: Person, msg: ClientMessage) => void) | undefined;
  handler?.(hub, person, msg);
}
