// Movement: direction input and its acknowledgement, guided walks to a cell
// or a person, following and lead requests, locating someone, going home,
// and the tick that walks everybody and acts on what they step onto.
import { type ClientMessageOf, TokenBucket } from '@zarn/contract';
import { CELL } from '@zarn/world';
import { on } from '../decoders';
import type { Feature, Hub } from '../feature';
import { perHub, perPerson } from '../featureState';
import type { Trigger } from '../officeMap';
import { findRoute, nearestStandable } from '../pathfinding';
import type { Person } from '../person';
import { farSideOf, homeOf } from '../places';
import { RUN, SPEED, type AdvanceResult } from '../walkingBody';
import { cancelHighFives } from '../highFives';

// A guided walk to a cell ends this close to the cell's centre, one to a
// person this close to them; a follower keeps this distance.
const CELL_REACH = 6;
const PERSON_REACH = 20;
const FOLLOW_REACH = 24;
// A follower's route is planned again this often, or sooner when the
// leader strayed this far from where the route led.
const FOLLOW_REPLAN_MS = 500;
const FOLLOW_STRAY = 16;
// Route searches for `go` have a budget of their own, per person and per
// office, so that requests sent as fast as frames go cannot keep the office
// busy; one over budget is answered as a walk with no way. A search looks
// at a bounded number of nodes (about 20 ms of work at most), enough to
// cross a large floor.
const searchesOf = perPerson((hub) => new TokenBucket(4, 1, () => hub.now()));
const officeSearches = perHub((hub) => new TokenBucket(20, 8, () => hub.now()));
export const GO_SEARCH_NODES = 25_000;

/** A moving person's position reaches the others at least this often. */
export const W_REFRESH_MS = 500;

function selfUpdate(hub: Hub, person: Person): void {
  const b = person.body;
  person.send({ t: 'self', x: hub.px(b.x), y: hub.px(b.y), dx: b.dx, dy: b.dy, d: b.facing, r: b.run });
}

/** Brings the body to now along its current direction. */
function catchUp(hub: Hub, person: Person, now: number): void {
  const result = person.body.advance(hub.world, now);
  if (result.moved || result.turned) hub.markMoved(person);
}

function endFollow(person: Person): void {
  if (!person.follow) return;
  person.follow = null;
  person.send({ t: 'fol', id: 0 });
}

function onIn(hub: Hub, person: Person, msg: ClientMessageOf<'in'>): void {
  const now = hub.now();
  const body = person.body;
  catchUp(hub, person, now);
  const run = msg.b === true;
  if ((body.guided || person.follow) && msg.x === body.dx && msg.y === body.dy) {
    // While guided the page re-sends the service's own direction when
    // running is toggled; that is not the user taking over.
    body.setRun(run);
  } else {
    endFollow(person);
    body.steer(msg.x, msg.y, run, now);
  }
  hub.markMoved(person);
  person.send({ t: 'a', s: msg.s, x: hub.px(body.x), y: hub.px(body.y) });
}

function onGo(hub: Hub, person: Person, msg: ClientMessageOf<'go'>): void {
  const { world } = hub;
  if (!searchesOf(hub, person).take() || !officeSearches(hub).take()) {
    person.send({ t: 'go', ok: false });
    return;
  }
  let to: { x: number; y: number };
  let reach: number;
  if ('id' in msg) {
    const target = hub.people.get(msg.id);
    if (!target || target === person || !target.visible) {
      person.send({ t: 'go', ok: false });
      return;
    }
    to = { x: target.body.x, y: target.body.y };
    reach = PERSON_REACH;
  } else {
    if (msg.x < 0 || msg.y < 0 || msg.x >= world.w || msg.y >= world.h) {
      person.send({ t: 'go', ok: false });
      return;
    }
    to = { x: msg.x * CELL + CELL / 2, y: msg.y * CELL + CELL / 2 };
    // A cell taken by furniture is reached by standing next to it.
    reach = nearestStandable(world, to.x, to.y, 0, person.body.rule) ? CELL_REACH : CELL;
  }
  const now = hub.now();
  catchUp(hub, person, now);
  const route = findRoute(world, {
    from: { x: person.body.x, y: person.body.y },
    to,
    reach,
    rule: person.body.rule,
    maxExpansions: GO_SEARCH_NODES,
  });
  if (!route) {
    person.send({ t: 'go', ok: false });
    return;
  }
  endFollow(person);
  person.body.guide(route, now);
  person.send({ t: 'go', ok: true });
}

function onSync(hub: Hub, person: Person): void {
  // The page's scene went stale while it was hidden: every avatar in view
  // again, and the own position.
  person.known.clear();
  person.rescan = true;
  catchUp(hub, person, hub.now());
  selfUpdate(hub, person);
}

function onView(_hub: Hub, person: Person, msg: ClientMessageOf<'view'>): void {
  person.view = msg.n;
  person.rescan = true;
}

function onFollow(hub: Hub, person: Person, msg: ClientMessageOf<'fol'>): void {
  const leader = msg.id === 0 ? undefined : hub.people.get(msg.id);
  if (!leader || leader === person || !leader.visible) {
    if (person.follow) {
      catchUp(hub, person, hub.now());
      person.body.stopGuide();
      hub.markMoved(person);
      selfUpdate(hub, person);
    }
    person.follow = null;
    person.send({ t: 'fol', id: 0 });
    return;
  }
  person.follow = { leader: leader.id, replanAt: 0, goalX: leader.body.x, goalY: leader.body.y };
  person.send({ t: 'fol', id: leader.id, n: leader.name });
}

function onLead(hub: Hub, person: Person, msg: ClientMessageOf<'lead'>): void {
  if (!person.poke.take() || !person.visible) return;
  const target = hub.people.get(msg.id);
  // Busy people are not disturbed.
  if (!target || target === person || !target.visible || target.status === 'busy') return;
  target.send({ t: 'lreq', from: person.id, n: person.name });
}

function onLocate(hub: Hub, person: Person, msg: ClientMessageOf<'loc'>): void {
  const target = hub.people.get(msg.id);
  if (!target || !target.visible) {
    person.send({ t: 'loc', ok: false });
    return;
  }
  person.send({ t: 'loc', ok: true, x: hub.px(target.body.x), y: hub.px(target.body.y) });
}

/** Puts a person somewhere else at once (stairs, portal, home). */
function teleport(hub: Hub, person: Person, x: number, y: number): void {
  person.body.place(hub.world, x, y, hub.now());
  person.trigger = hub.office.triggerAt(x, y)?.index ?? -1;
  cancelHighFives(hub, person);
  hub.markMoved(person);
  const b = person.body;
  person.send({ t: 'self', x: hub.px(b.x), y: hub.px(b.y), dx: 0, dy: 0, d: b.facing, r: false, tp: true });
}

function onHome(hub: Hub, person: Person): void {
  const home = homeOf(hub, person);
  endFollow(person);
  teleport(hub, person, home.x, home.y);
  person.send({ t: 'home', k: home.k });
}

// ---- during the tick ----

/** Plans a follower's route to the leader again when it is due. */
function beforeMovement(hub: Hub, person: Person, now: number): void {
  const follow = person.follow;
  if (!follow) return;
  const leader = hub.people.get(follow.leader);
  if (!leader?.visible) {
    person.body.stopGuide();
    hub.markMoved(person);
    endFollow(person);
    return;
  }
  const lx = leader.body.x;
  const ly = leader.body.y;
  if (now < follow.replanAt && Math.hypot(lx - follow.goalX, ly - follow.goalY) <= FOLLOW_STRAY) return;
  follow.replanAt = now + FOLLOW_REPLAN_MS;
  follow.goalX = lx;
  follow.goalY = ly;
  catchUp(hub, person, now);
  const route = findRoute(hub.world, {
    from: { x: person.body.x, y: person.body.y },
    to: { x: lx, y: ly },
    reach: FOLLOW_REACH,
    rule: person.body.rule,
  });
  // No way to the leader (another storey, a locked room): wait where one is.
  if (route && route.length > 0) person.body.guide(route, now);
  else person.body.stopGuide();
  hub.markMoved(person);
}

function stepOn(hub: Hub, person: Person, trigger: Trigger): void {
  if (trigger.kind === 'gate') {
    // The page asks the service where the door leads (POST /api/gate).
    person.send({ t: 'gate', i: trigger.index });
    return;
  }
  const spot = farSideOf(hub, person, trigger);
  if (spot) teleport(hub, person, spot.x, spot.y);
}

/** Guided turns to the walker, doors and stairs underfoot, the coworking flag. */
function afterMovement(hub: Hub, person: Person, result: AdvanceResult): void {
  if (result.turned && (person.body.guided || result.arrived)) selfUpdate(hub, person);
  const trigger = hub.office.triggerAt(person.body.x, person.body.y);
  const index = trigger?.index ?? -1;
  if (index !== person.trigger) {
    person.trigger = index;
    if (trigger) stepOn(hub, person, trigger);
  }
  const cowork = hub.office.record.areas[person.body.rule.area]?.purpose === 'cowork';
  if (cowork !== person.cowork) {
    person.cowork = cowork;
    person.send({ t: 'cowork', cowork });
  }
}

function walkEverybody(hub: Hub, now: number): void {
  for (const person of hub.people.values()) {
    beforeMovement(hub, person, now);
    const result = person.body.advance(hub.world, now);
    // Pages extrapolate a moving avatar along its direction with the same
    // collision rule, so a straight walk needs only an occasional
    // correction; turns, stops and getting stuck go out at once.
    if (result.turned || (result.moved && now - person.sentAt >= W_REFRESH_MS) || (result.stuck && !person.stuck)) hub.markMoved(person);
    if (result.moved || result.stuck || result.turned) person.stuck = result.stuck;
    afterMovement(hub, person, result);
  }
}

export const movement: Feature = {
  name: 'movement',
  receive: {
    in: on('in', onIn),
    go: on('go', onGo),
    sync: on('sync', onSync),
    view: on('view', onView),
    fol: on('fol', onFollow),
    lead: on('lead', onLead),
    loc: on('loc', onLocate),
    home: on('home', onHome),
  },
  replaced: (hub, person) => {
    // The new page starts from a standing avatar: it knows nothing of the
    // keys held, the walk or the following of the page it replaces.
    person.body.advance(hub.world, hub.now());
    person.body.halt();
    person.follow = null;
  },
  hello: (hub, person) => {
    person.cowork = hub.office.record.areas[person.body.rule.area]?.purpose === 'cowork';
    return { cfg: { x: hub.px(person.body.x), y: hub.px(person.body.y), speed: SPEED, run: RUN, cowork: person.cowork } };
  },
  join: (hub, person, again) => {
    if (!again) person.trigger = hub.office.triggerAt(person.body.x, person.body.y)?.index ?? -1;
  },
  leave: (hub, person) => {
    for (const other of hub.people.values()) {
      if (other.follow?.leader === person.id) {
        other.follow = null;
        other.body.stopGuide();
        other.send({ t: 'fol', id: 0 });
        hub.markMoved(other);
      }
    }
  },
  tick: walkEverybody,
};
