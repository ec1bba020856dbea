// Movement and the world: people moving, the member's own moves, maps,
// access, objects, doors and the way home.
import type { MapRecord } from '@zarn/world';
import type { HighFiveParticipant } from '../../contract/protocol';
import { sendPageEvent } from '../../events/pageEvents';
import type { HandlerTable, SessionContext } from '../context';
import { choice, facing, flag, indices, int, isPoint, mapOf, moves, num, personIds, step, text } from '../read';

const HOME_TEXTS = { desk: 'home.desk', office: 'home.office', spawn: 'home.spawn' } as const;

// A room conversation takes its name and meeting flag from its area.
function refreshRoomConversation(ctx: SessionContext, map: MapRecord): void {
  const conv = ctx.store.get().conv;
  if (conv?.['kind'] !== 'r') return;
  const area = map.areas.find((candidate) => candidate.id === conv['area']);
  if (!area) return;
  ctx.store.patch({ conv: { ...conv, name: area.name, meeting: area.purpose === 'meeting' } });
}

function participant(value: unknown): HighFiveParticipant | null {
  if (typeof value !== 'object' || value === null) return null;
  const p = value as Record<string, unknown>;
  const id = int(p['id']);
  if (id <= 0 || !isPoint(p['x'], p['y']) || !isPoint(p['tx'], p['ty'])) return null;
  const outfit = p['co'];
  return {
    id,
    x: num(p['x']),
    y: num(p['y']),
    tx: num(p['tx']),
    ty: num(p['ty']),
    dir: facing(p['dir']),
    ...(typeof outfit === 'string' ? { co: outfit } : {}),
  };
}

export const worldHandlers = {
  hello: (ctx, message) => {
    ctx.hello(message);
  },

  map: (ctx, message) => {
    const map = mapOf(message.map);
    if (!map) return;
    const hasTeleport = isPoint(message.x, message.y);
    ctx.world.applyMap({
      t: 'map',
      map,
      ...(Array.isArray(message.deny) ? { deny: indices(message.deny) } : {}),
      rs: flag(message.rs),
      ...(hasTeleport ? { x: num(message.x), y: num(message.y) } : {}),
    });
    if (typeof message.cowork === 'boolean') ctx.state.cowork = message.cowork;
    ctx.scene?.setMap(map, [...ctx.world.deny]);
    refreshRoomConversation(ctx, map);
    sendPageEvent('zarn:map-updated');
  },

  w: (ctx, message) => {
    ctx.world.applyWorld({ t: 'w', m: moves(message.m), l: personIds(message.l) });
  },

  a: (ctx, message) => {
    if (!isPoint(message.x, message.y)) return;
    ctx.world.applyAck({ t: 'a', s: int(message.s), x: num(message.x), y: num(message.y) });
  },

  self: (ctx, message) => {
    if (!isPoint(message.x, message.y)) return;
    ctx.world.applySelf({
      t: 'self',
      x: num(message.x),
      y: num(message.y),
      dx: step(message.dx),
      dy: step(message.dy),
      ...(message.d === undefined ? {} : { d: facing(message.d) }),
      r: flag(message.r),
      tp: flag(message.tp),
    });
  },

  go: (ctx, message) => {
    ctx.world.applyGo({ t: 'go', ok: flag(message.ok) });
  },

  fol: (ctx, message) => {
    ctx.world.applyFollow({ t: 'fol', id: int(message.id), ...(typeof message.n === 'string' ? { n: message.n } : {}) });
  },

  lreq: (ctx, message) => {
    const id = int(message.from);
    if (id > 0) ctx.store.patch({ leadRequest: { id, name: text(message.n) } });
  },

  loc: (ctx, message) => {
    if (flag(message.ok) && isPoint(message.x, message.y)) ctx.scene?.showLocation(num(message.x), num(message.y));
    const note = text(message.a);
    if (note !== '') ctx.store.toast(note);
  },

  e: (ctx, message) => {
    ctx.world.applyEmote({ t: 'e', id: int(message.id), v: int(message.v) });
  },

  hf: (ctx, message) => {
    const a = participant(message.a);
    const b = participant(message.b);
    if (!a || !b || !isPoint(message.fx, message.fy)) return;
    ctx.world.applyHighFive({ t: 'hf', a, b, fx: num(message.fx), fy: num(message.fy) });
  },

  hfc: (ctx, message) => {
    ctx.world.applyHighFiveCancel({ t: 'hfc', a: int(message.a) });
  },

  deny: (ctx, message) => {
    const locked = indices(message.lk);
    ctx.world.applyDeny({ t: 'deny', d: indices(message.d), lk: locked });
    ctx.store.patch({ locked });
  },

  ac: (ctx, message) => {
    ctx.store.patch({ areaCounts: indices(message.c) });
  },

  obj: (ctx, message) => {
    ctx.store.patch({ object: { k: text(message.k), l: text(message.l), d: text(message.d) } });
  },

  gate: (ctx, message) => {
    const index = int(message.i, -1);
    if (index >= 0) ctx.gate(index);
  },

  home: (ctx, message) => {
    const key = choice(HOME_TEXTS, message.k);
    if (key) ctx.store.toast(ctx.t(key));
  },

  office: (ctx, message) => {
    const name = text(message.n);
    if (name === '') return;
    const { space } = ctx.store.get();
    ctx.store.patch({ office: name, space: { ...space, name } });
    ctx.loadSpaces();
  },
} satisfies HandlerTable;
