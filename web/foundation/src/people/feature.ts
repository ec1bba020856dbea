// People and presence: the roster, status, note, consent, nearby
// preferences, emotes, the hand, waves and friendships.
import type { PageFeature } from '../PageFeature';
import { peopleGreeting } from './greeting';
import { peopleHandlers } from './handlers';
import { peopleSenders, stopActivity } from './senders';

export const peopleFeature = {
  name: 'people',
  handlers: peopleHandlers,
  senders: peopleSenders,
  greeting: peopleGreeting,
  officeReset: () => ({ roster: new Map(), wave: null }),
  stop: stopActivity,
} satisfies PageFeature;
