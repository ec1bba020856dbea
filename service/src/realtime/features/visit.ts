// The socket's own life: the greeting's office and map, keepalive, the
// page saying it is ready, and saying goodbye.
import { on } from '../decoders';
import type { Feature } from '../feature';
import { perPerson } from '../featureState';

// Whether the page said it has set up the office; nothing waits for it yet.
const readiness = perPerson(() => ({ ready: false }));

export const visit: Feature = {
  name: 'visit',
  receive: {
    ping: on('ping', (_hub, person, msg) => {
      person.send({ t: 'pong', c: msg.c });
    }),
    ready: on('ready', (hub, person) => {
      readiness(hub, person).ready = true;
    }),
    bye: on('bye', (hub, person) => {
      const { link } = person;
      hub.leave(person, link);
      link.close(1000, 'bye');
    }),
  },
  replaced: (hub, person) => {
    readiness(hub, person).ready = false;
  },
  hello: (hub, person) => ({
    you: person.id,
    role: person.identity.role,
    office: hub.space.name,
    map: hub.office.wire,
    // No media server on this service: calls are not offered, nor are the
    // features that come with them.
    cfg: { media: false, spatial: false, meeting: false, collections: false, collectionsSandbox: false },
  }),
};
