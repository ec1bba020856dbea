// Movement: direction input and its acknowledgement, guided walks to a cell
// or a person, following, going home, and what stepping on stairs, portals
// and doors does.
import type { ClientMessageOf } from '../../../../web/foundation/src/contract/protocol';
import { CELL, footprintRect } from '@zarn/world';
import type { AdvanceResult } from '../walkingBody';
import type { SpaceHub } from '../hub';
import type { Trigger } from '../officeMap';
import { findRoute, nearestStandable } from '../pathfinding';
import type { Person } from '../person';
import { cancelHighFives } from './social';

// A guided walk to a cell ends this close to the cell's centre, one to a
// person this close to them; a follower keeps this distance.
const CELL_REACH = 6;
const PERSON_REACH = 20;
const FOLLOW_REACH = 24;
// A follower's route is planned again this often, or sooner when the
// leader strayed this far from where the route led.
const FOLLOW_REPLAN_MS = 500;
const FOLLOW_STRAY = 16;

function selfUpdate(hub: SpaceHub, person: Person): void {
  const b = person.body;
  person.send({ t: 'self', x: hub.px(b.x), y: hub.px(b.y), dx: b.dx, dy: b.dy, d: b.facing, r: b.run });
}

/** Brings the body to now along its current direction. */
function catchUp(hub: SpaceHub, person: Person, now: number): void {
  const result = person.body.advance(hub.world, now);
  if (result.moved || result.turned) hub.markMoved(person);
}

function endFollow(person: Person): void {
  if (!person.follow) return;
  person.follow = null;
  person.send({ t: 'fol', id: 0 });
}

export function onIn(hub: SpaceHub, person: Person, msg: ClientMessageOf<'in'>): void {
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

export function onGo(hub: SpaceHub, person: Person, msg: ClientMessageOf<'go'>): void {
  const { world } = hub;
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
    if (msg.x >= world.w || msg.y >= world.h) {
      person.send({ t: 'go', ok: false });
      return;
    }
    to = { x: msg.x * CELL + CELL / 2, y: msg.y * CELL + CELL / 2 };
    // A cell taken by furniture is reached by standing next to it.
    reach = nearestStandable(world, to.x, to.y, 0, person.body.rule) ? CELL_REACH : CELL;
  }
  const now = hub.now();
  catchUp(hub, person, now);
  const route = findRoute(world, { from: { x: person.body.x, y: person.body.y }, to, reach, rule: person.body.rule });
  if (!route) {
    person.send({ t: 'go', ok: false });
    return;
  }
  endFollow(person);
  person.body.guide(route, now);
  person.send({ t: 'go', ok: true });
}

export function onSync(hub: SpaceHub, person: Person): void {
  // The page's scene went stale while it was hidden: every avatar in view
  // again, and the own position.
  person.known.clear();
  person.rescan = true;
  catchUp(hub, person, hub.now());
  selfUpdate(hub, person);
}

export function onView(_hub: SpaceHub, person: Person, msg: ClientMessageOf<'view'>): void {
  person.view = msg.n;
  person.rescan = true;
}

export function onFollow(hub: SpaceHub, person: Person, msg: ClientMessageOf<'fol'>): void {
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

/** Puts a person somewhere else at once (stairs, portal, home). */
export function teleport(hub: SpaceHub, person: Person, x: number, y: number): void {
  person.body.place(hub.world, x, y, hub.now());
  person.trigger = hub.office.triggerAt(x, y)?.index ?? -1;
  cancelHighFives(hub, person);
  hub.markMoved(person);
  const b = person.body;
  person.send({ t: 'self', x: hub.px(b.x), y: hub.px(b.y), dx: 0, dy: 0, d: b.facing, r: false, tp: true });
}

type HomeKind = 'desk' | 'office' | 'spawn';

function homeOf(hub: SpaceHub, person: Person): { k: HomeKind; x: number; y: number } {
  const { world, office } = hub;
  const rule = person.body.rule;
  const desk = office.record.props.find((p) => p.t === 'desk' && p.assign === person.id);
  if (desk) {
    // In front of the desk, where its chair is.
    const [x, y, w, h] = footprintRect(desk, world.tables);
    const spot = nearestStandable(world, x + w / 2, y + h + 6, 32, rule);
    if (spot) return { k: 'desk', ...spot };
  }
  const own = office.record.areas.find((a) => a.kind === 'room' && a.access?.mode === 'office' && (a.access.users ?? []).includes(person.id));
  if (own) {
    const spot = nearestStandable(world, (own.x + own.w / 2) * CELL, (own.y + own.h / 2) * CELL, Math.max(own.w, own.h) * CELL, rule);
    if (spot) return { k: 'office', ...spot };
  }
  const { spawn } = office.record;
  const spot = nearestStandable(world, spawn.x * CELL + CELL / 2, spawn.y * CELL + CELL / 2, 96) ?? { x: spawn.x * CELL + CELL / 2, y: spawn.y * CELL + CELL / 2 };
  return { k: 'spawn', ...spot };
}

export function onHome(hub: SpaceHub, person: Person): void {
  const home = homeOf(hub, person);
  endFollow(person);
  teleport(hub, person, home.x, home.y);
  person.send({ t: 'home', k: home.k });
}

// ---- during the tick ----

/** Plans a follower's route to the leader again when it is due. */
export function beforeMovement(hub: SpaceHub, person: Person, now: number): void {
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
  const route = findRoute(hub.world, { from: { x: person.body.x, y: person.body.y }, to: { x: lx, y: ly }, reach: FOLLOW_REACH, rule: person.body.rule });
  // No way to the leader (another storey, a locked room): wait where one is.
  if (route && route.length > 0) person.body.guide(route, now);
  else person.body.stopGuide();
  hub.markMoved(person);
}

function stepOn(hub: SpaceHub, person: Person, trigger: Trigger): void {
  const { world, office } = hub;
  const prop = trigger.prop;
  if (trigger.kind === 'gate') {
    person.send({ t: 'gate', i: trigger.index });
    return;
  }
  if (trigger.kind === 'portal') {
    if (!prop.to) return;
    const spot = nearestStandable(world, prop.to.x * CELL + CELL / 2, prop.to.y * CELL + CELL / 2, 24, person.body.rule);
    if (spot) teleport(hub, person, spot.x, spot.y);
    return;
  }
  const from = world.storeyOfY(person.body.y);
  const to = prop.level;
  if (to === undefined || !Number.isInteger(to) || to === from || to < 0 || to >= (office.record.floors?.length ?? 0)) return;
  const arrival = office.arrivalStairs(from, to);
  if (!arrival) return;
  const landing = office.stairsLanding(arrival);
  // Stairs arriving in a room one may not enter lead nowhere.
  const spot = nearestStandable(world, landing.x, landing.y, 16, person.body.rule);
  if (spot) teleport(hub, person, spot.x, spot.y);
}

/** Guided turns to the walker, doors and stairs underfoot, the coworking flag. */
export function afterMovement(hub: SpaceHub, person: Person, result: AdvanceResult): void {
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
