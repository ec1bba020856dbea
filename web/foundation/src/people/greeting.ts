// People's part of the greeting: the roster, the own status and the nearby
// preferences; afterwards the nearby message, the directory, and what the
// service may have forgotten across a reconnect (consent, status, note).
import { checkNote, type Status } from '@zarn/contract';
import type { GreetingPart } from '../session/context';
import { peopleOf } from './handlers';
import { loadDirectory } from './loads';
import { loadNearbyPrefs, nearbyMessage } from './nearby';
import { STATUSES } from './senders';

export const peopleGreeting: GreetingPart = {
  read: (_ctx, { message, first, before, meId, slug }) => {
    const people = peopleOf(message.roster);
    // The status of a reconnect is the page's own (re-sent below); the first
    // greeting tells what the service knows.
    const status: Status =
      first && typeof message.status === 'string' && (STATUSES as readonly string[]).includes(message.status)
        ? (message.status as Status)
        : before.status;
    return {
      status,
      roster: new Map(people.map((person) => [person.id, person])),
      nearbyPrefs: loadNearbyPrefs(meId, slug),
    };
  },
  greeted: (ctx) => {
    ctx.send(nearbyMessage(ctx.store.get().nearbyPrefs, ctx.background()));
    loadDirectory(ctx, false);
  },
  resend: (ctx, { before }) => {
    const { status } = ctx.store.get();
    if (before.consent) ctx.send({ t: 'consent', b: true });
    if (status !== 'available') ctx.send({ t: 'st', v: status });
    // A note stored before the rule it must keep is not sent again.
    const stored = checkNote(ctx.page.readNote() ?? '');
    if ('note' in stored && stored.note !== '') ctx.send({ t: 'note', text: stored.note });
  },
};
