// Turns one text frame into a typed client message, or null. Every field a
// handler reads is checked here (type and range), so handlers never see a
// wrong type; fields a message does not use are not read. Unknown tags are
// null like any other malformed frame.
import type { ChatMessage, ClientMessage, NearbySettings, Status, Step } from '../../../web/foundation/src/contract/protocol';

type Fields = Record<string, unknown>;

const STATUSES: readonly Status[] = ['available', 'busy', 'away', 'invisible'];
const NEARBY_MODES: readonly NearbySettings['mode'][] = ['none', 'all', 'team'];

// Person ids, sequence numbers and counters: within what a double holds exactly.
const MAX_INT = Number.MAX_SAFE_INTEGER;
// Tile coordinates beyond any map.
const MAX_TILE = 100_000;
export const MAX_MENTIONS = 8;
// The page's limits are 500 characters of chat and 60 of a note; these
// bound the raw text before the handlers apply those rules.
const MAX_TEXT = 4000;
const MAX_ACTIVITY = 64;
const MAX_BOARD_KEY = 128;

const isObject = (v: unknown): v is Fields => typeof v === 'object' && v !== null && !Array.isArray(v);
const int = (v: unknown, min: number, max: number): v is number => typeof v === 'number' && Number.isInteger(v) && v >= min && v <= max;
const step = (v: unknown): v is Step => v === -1 || v === 0 || v === 1;
const bool = (v: unknown): v is boolean => typeof v === 'boolean';
const str = (v: unknown, max: number): v is string => typeof v === 'string' && v.length <= max;

function ids(v: unknown, max: number): number[] | null {
  if (!Array.isArray(v) || v.length > max) return null;
  const out: number[] = [];
  for (const id of v) {
    if (!int(id, 1, MAX_INT)) return null;
    out.push(id);
  }
  return out;
}

type Parser = (m: Fields) => ClientMessage | null;

const PARSERS: Readonly<Record<string, Parser>> = {
  ping: (m) => (typeof m['c'] === 'number' && Number.isFinite(m['c']) ? { t: 'ping', c: m['c'] } : null),
  in: (m) => {
    const { s, x, y, b } = m;
    if (!int(s, 0, MAX_INT) || !step(x) || !step(y) || (b !== undefined && !bool(b))) return null;
    return b === true ? { t: 'in', s, x, y, b: true } : { t: 'in', s, x, y };
  },
  go: (m) => {
    if (m['id'] !== undefined) return int(m['id'], 1, MAX_INT) ? { t: 'go', id: m['id'] } : null;
    const { x, y } = m;
    return int(x, 0, MAX_TILE) && int(y, 0, MAX_TILE) ? { t: 'go', x, y } : null;
  },
  sync: () => ({ t: 'sync' }),
  use: (m) => (int(m['x'], 0, MAX_TILE) && int(m['y'], 0, MAX_TILE) ? { t: 'use', x: m['x'], y: m['y'] } : null),
  view: (m) => (int(m['n'], 1, 8) ? { t: 'view', n: m['n'] } : null),
  emo: (m) => (int(m['n'], 1, 8) ? { t: 'emo', n: m['n'] } : null),
  hand: (m) => (bool(m['b']) ? { t: 'hand', b: m['b'] } : null),
  fol: (m) => (int(m['id'], 0, MAX_INT) ? { t: 'fol', id: m['id'] } : null),
  lead: (m) => (int(m['id'], 1, MAX_INT) ? { t: 'lead', id: m['id'] } : null),
  wave: (m) => (int(m['id'], 1, MAX_INT) ? { t: 'wave', id: m['id'] } : null),
  loc: (m) => (int(m['id'], 1, MAX_INT) ? { t: 'loc', id: m['id'] } : null),
  lock: (m) => (bool(m['b']) ? { t: 'lock', b: m['b'] } : null),
  knock: (m) => (int(m['n'], 0, 65535) ? { t: 'knock', n: m['n'] } : null),
  kans: (m) => (int(m['id'], 1, MAX_INT) && bool(m['b']) ? { t: 'kans', id: m['id'], b: m['b'] } : null),
  chat: (m) => {
    const { sc, text, mentions, reply } = m;
    if ((sc !== 'o' && sc !== 'g') || !str(text, MAX_TEXT)) return null;
    const out: ChatMessage = { t: 'chat', sc, text };
    if (mentions !== undefined) {
      const list = ids(mentions, MAX_MENTIONS);
      if (!list) return null;
      out.mentions = list;
    }
    if (reply !== undefined && reply !== null && reply !== 0) {
      if (!int(reply, 1, MAX_INT)) return null;
      out.reply = reply;
    }
    return out;
  },
  st: (m) => (typeof m['v'] === 'string' && (STATUSES as readonly string[]).includes(m['v']) ? { t: 'st', v: m['v'] as Status } : null),
  consent: (m) => (bool(m['b']) ? { t: 'consent', b: m['b'] } : null),
  note: (m) => (str(m['text'], MAX_TEXT) ? { t: 'note', text: m['text'] } : null),
  nearby: (m) => {
    const n = m['nearby'];
    if (!isObject(n)) return null;
    const { mode, listen, share, background } = n;
    if (typeof mode !== 'string' || !(NEARBY_MODES as readonly string[]).includes(mode)) return null;
    if (!bool(listen) || !bool(share) || !bool(background)) return null;
    return { t: 'nearby', nearby: { mode: mode as NearbySettings['mode'], listen, share, background } };
  },
  activity: (m) => (str(m['v'], MAX_ACTIVITY) && /^[a-z0-9_-]*$/u.test(m['v']) ? { t: 'activity', v: m['v'] } : null),
  desk_check: (m) => (int(m['id'], 0, MAX_INT) ? { t: 'desk_check', id: m['id'] } : null),
  tok: () => ({ t: 'tok' }),
  home: () => ({ t: 'home' }),
  wb: (m) => (m['op'] === 'close' && str(m['bk'], MAX_BOARD_KEY) ? { t: 'wb', op: 'close', bk: m['bk'] } : null),
  ready: () => ({ t: 'ready' }),
  bye: () => ({ t: 'bye' }),
};

export function parseClientMessage(text: string): ClientMessage | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(value) || typeof value['t'] !== 'string') return null;
  const parser = Object.hasOwn(PARSERS, value['t']) ? PARSERS[value['t']] : undefined;
  return parser ? parser(value) : null;
}
