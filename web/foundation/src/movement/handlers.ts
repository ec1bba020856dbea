// Movement: people moving, the member's own moves, following and leading,
// locating someone, high fives and the way home.
import type { HighFiveParticipant } from '@zarn/contract';
import type { HandlerTable } from '../session/context';
import { choice, facing, flag, int, isPoint, moves, num, personIds, step, text } from '../session/read';

const HOME_TEXTS = { desk: 'home.desk', office: 'home.office', spawn: 'home.spawn' } as const;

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

export const movementHandlers = {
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

  hf: (ctx, message) => {
    const a = participant(message.a);
    const b = participant(message.b);
    if (!a || !b || !isPoint(message.fx, message.fy)) return;
    ctx.world.applyHighFive({ t: 'hf', a, b, fx: num(message.fx), fy: num(message.fy) });
  },

  hfc: (ctx, message) => {
    ctx.world.applyHighFiveCancel({ t: 'hfc', a: int(message.a) });
  },

  home: (ctx, message) => {
    const key = choice(HOME_TEXTS, message.k);
    if (key) ctx.store.toast(ctx.t(key));
  },
} satisfies HandlerTable;
