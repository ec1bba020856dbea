// People and presence: who is here (the roster, arrivals and departures),
// status, note, hand and activity, the nearby and consent settings, emotes
// and waves (a wave back, or two wave emotes, make a high five); a saved
// profile's new name and look.
import { type AvatarRecord, checkNote, type ClientMessageOf, type NearbySettings } from '@zarn/contract';
import { on } from '../decoders';
import type { Feature, Hub } from '../feature';
import { perPerson } from '../featureState';
import { cancelHighFives, canHighFive, gestures, highFive, inHighFive, toViewers } from '../highFives';
import type { Person } from '../person';

// The wave emotes must come this close together; a wave card lasts 20 s.
const EMOTE_WINDOW_MS = 3000;
const WAVE_WINDOW_MS = 20_000;
const WAVE_EMOTE = 1;

// Kept for the calls this service will offer; nothing else reads them yet.
const settings = perPerson(() => ({ consent: false, nearby: null as NearbySettings | null }));

function onStatus(hub: Hub, person: Person, msg: ClientMessageOf<'st'>): void {
  hub.context.presence.keepStatus(person.id, msg.v);
  if (msg.v === person.status) return;
  const wasVisible = person.visible;
  const nowVisible = msg.v !== 'invisible';
  person.status = msg.v;
  if (wasVisible && !nowVisible) {
    cancelHighFives(hub, person);
    hub.hide(person);
    person.send({ t: 'p', a: [person.record()] });
  } else if (!wasVisible && nowVisible) {
    hub.unhide(person);
    person.send({ t: 'p', a: [person.record()] });
  } else {
    hub.announce(person);
  }
}

function onNote(hub: Hub, person: Person, msg: ClientMessageOf<'note'>): void {
  // The page checks with the same rule and tells the member; a refused note here came from elsewhere.
  const checked = checkNote(msg.text);
  if (!('note' in checked) || checked.note === person.note) return;
  person.note = checked.note;
  hub.announce(person);
}

/** A profile saved while the person is here: their record takes the new name and look, and goes out like any change of it. */
export function showProfile(hub: Hub, person: Person, name: string, avatar: AvatarRecord): void {
  person.identity = { ...person.identity, name, avatar };
  hub.announce(person);
}

function onHand(hub: Hub, person: Person, msg: ClientMessageOf<'hand'>): void {
  if (msg.b === person.hand) return;
  person.hand = msg.b;
  hub.announce(person);
}

function onActivity(hub: Hub, person: Person, msg: ClientMessageOf<'activity'>): void {
  if (msg.v === person.app) return;
  person.app = msg.v;
  hub.announce(person);
}

function onEmote(hub: Hub, person: Person, msg: ClientMessageOf<'emo'>): void {
  if (!person.visible || !person.poke.take()) return;
  const now = hub.now();
  if (msg.n === WAVE_EMOTE && !inHighFive(hub, person, now)) {
    for (const other of hub.people.values()) {
      if (now - gestures(hub, other).waveEmoteAt <= EMOTE_WINDOW_MS && person.known.has(other.id) && canHighFive(hub, person, other, now)) {
        highFive(hub, person, other, now);
        return;
      }
    }
    gestures(hub, person).waveEmoteAt = now;
  }
  // The sender's page shows its own emote as it sends it.
  toViewers(hub, person, { t: 'e', id: person.id, v: msg.n }, false);
}

function onWave(hub: Hub, person: Person, msg: ClientMessageOf<'wave'>): void {
  if (!person.poke.take()) return;
  const target = hub.people.get(msg.id);
  if (!target || target === person || !target.visible) {
    person.send({ t: 'wvr', id: msg.id, st: 'offline' });
    return;
  }
  if (target.status === 'busy' || target.status === 'away') {
    person.send({ t: 'wvr', id: msg.id, st: target.status });
    return;
  }
  const now = hub.now();
  person.send({ t: 'wvr', id: msg.id, st: 'ok' });
  // Waving back at someone who stands right here is a high five.
  const back = gestures(hub, target).wavedAt.get(person.id);
  if (back !== undefined && now - back <= WAVE_WINDOW_MS && canHighFive(hub, person, target, now)) {
    highFive(hub, person, target, now);
    return;
  }
  gestures(hub, person).wavedAt.set(target.id, now);
  target.send({ t: 'wv', from: person.id, n: person.name });
}

export const people: Feature = {
  name: 'people',
  receive: {
    st: on('st', onStatus),
    note: on('note', onNote),
    hand: on('hand', onHand),
    activity: on('activity', onActivity),
    consent: on('consent', (hub, person, msg) => {
      settings(hub, person).consent = msg.b;
    }),
    nearby: on('nearby', (hub, person, msg) => {
      settings(hub, person).nearby = msg.nearby;
    }),
    emo: on('emo', onEmote),
    wave: on('wave', onWave),
  },
  hello: (hub, person) => ({
    status: person.status,
    roster: [...hub.people.values()].filter((p) => p === person || p.visible).map((p) => p.record()),
  }),
  join: (hub, person, again) => {
    if (!again && person.visible) hub.broadcastExcept(person, { t: 'p', a: [person.record()] });
  },
  leave: (hub, person) => {
    cancelHighFives(hub, person);
    if (person.visible) hub.broadcast({ t: 'p', d: [person.id] });
  },
};
