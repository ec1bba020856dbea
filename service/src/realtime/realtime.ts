// The office socket /ws: who may open it (the session cookie, the `space`
// query), one socket per account and space, the offices in memory and their
// tick, and dropping what a socket should not have sent.
import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import type { Database, Statement } from 'better-sqlite3';
import { WebSocket, WebSocketServer, type RawData } from 'ws';
import { sessionOf } from '../accounts/caller';
import { getUser } from '../accounts/users';
import type { LogSink } from '../log';
import { loadMap } from '../maps/maps';
import type { Offices, Presence } from '../people/presence';
import { SLUG, spaceAccess, userSpaces, type Access } from '../spaces/spaces';
import { type AvatarRecord, TokenBucket } from '@zarn/contract';
import { FEATURES } from './features';
import { standsAtGate } from './features/doors';
import { showProfile } from './features/people';
import { readFrame } from './frame';
import { SpaceHub } from './hub';
import { asMapRecord, OfficeMap } from './officeMap';
import type { Identity, Link } from './person';

export const WS_PATH = '/ws';
/** Close codes and reasons the page acts on. */
export const REPLACED = 4001;
export const EVICTED = 4003;
export const GUEST_PASS_EXPIRED = 'guest pass expired';

// Frames above this are dropped unread; the socket stays.
export const FRAME_LIMIT = 16 * 1024;
// Frames above this close the socket (1009): the library must buffer a frame
// whole before we see it, so this is where memory is protected.
export const HARD_FRAME_LIMIT = 256 * 1024;
// Per socket: a burst of this many frames, then this many per second.
// The page sends a few per second (input every 400 ms, a ping every 5 s).
export const FRAME_BURST = 60;
export const FRAMES_PER_SECOND = 30;
// A socket this far behind in reading is cut; its page reconnects.
const MAX_BUFFERED = 4 * 1024 * 1024;
export const TICK_MS = 50;
const ACCESS_CHECK_MS = 1000;
// Every socket is pinged this often; one that sent nothing, not even the
// pong, since the previous round is cut. A link that died without a close
// (a laptop shut, a network gone) would otherwise leave its person in the
// office, holding locks and shown as present. Browsers answer pings
// themselves, also in background tabs whose timers are throttled.
export const LIVENESS_MS = 30_000;
// An office nobody is in is dropped after this (and its map read again
// when someone comes back).
const IDLE_OFFICE_MS = 5 * 60 * 1000;

export interface RealtimeContext {
  readonly db: Database;
  readonly now: () => number;
  readonly log: LogSink;
  readonly presence: Presence;
}

interface Entry {
  readonly hub: SpaceHub;
  idleSince: number | null;
}

function refuse(socket: Duplex, status: number, text: string): void {
  socket.end(
    `HTTP/1.1 ${status} ${text}\r\nConnection: close\r\nContent-Type: text/plain\r\nContent-Length: ${text.length + 1}\r\n\r\n${text}\n`,
  );
}

const frameText = (data: RawData): Buffer => (Array.isArray(data) ? Buffer.concat(data) : Buffer.isBuffer(data) ? data : Buffer.from(data));

export class Realtime implements Offices {
  private readonly wss = new WebSocketServer({ noServer: true, maxPayload: HARD_FRAME_LIMIT, clientTracking: true });
  private readonly offices = new Map<number, Entry>();
  private readonly tickTimer: NodeJS.Timeout;
  private readonly accessTimer: NodeJS.Timeout;
  private readonly livenessTimer: NodeJS.Timeout;
  // Open office sockets, and whether each was heard from since the last ping.
  private readonly heard = new Map<WebSocket, boolean>();
  private closed = false;
  private statements: { session: Statement; member: Statement; visit: Statement } | null = null;

  constructor(private readonly context: RealtimeContext) {
    context.presence.attach(this);
    this.tickTimer = setInterval(() => {
      this.tick();
    }, TICK_MS);
    this.accessTimer = setInterval(() => {
      this.checkAccess();
    }, ACCESS_CHECK_MS);
    this.livenessTimer = setInterval(() => {
      this.checkLiveness();
    }, LIVENESS_MS);
    this.tickTimer.unref();
    this.accessTimer.unref();
    this.livenessTimer.unref();
  }

  /** The HTTP server's `upgrade` event. */
  upgrade(req: IncomingMessage, socket: Duplex, head: Buffer): void {
    socket.on('error', () => {
      socket.destroy();
    });
    const target = req.url ?? '';
    const cut = target.indexOf('?');
    const path = cut === -1 ? target : target.slice(0, cut);
    if (path !== WS_PATH || this.closed) {
      refuse(socket, 404, 'Not Found');
      return;
    }
    // A page of another site must not open the socket with our cookie.
    const origin = req.headers.origin;
    if (origin !== undefined) {
      let host = '';
      try {
        host = new URL(origin).host;
      } catch {
        host = '';
      }
      if (host !== req.headers.host) {
        refuse(socket, 403, 'Forbidden');
        return;
      }
    }
    const { db, now } = this.context;
    const session = sessionOf(this.context, req);
    const user = session ? getUser(db, session.userId) : null;
    if (!session || !user) {
      refuse(socket, 401, 'Unauthorized');
      return;
    }
    const query = new URLSearchParams(cut === -1 ? '' : target.slice(cut + 1));
    const slug = query.get('space') ?? userSpaces(db, user.id, now())[0]?.slug;
    const via = query.get('via') ?? undefined;
    const access = slug !== undefined && SLUG.test(slug) ? spaceAccess(db, user.id, slug, now()) : null;
    this.wss.handleUpgrade(req, socket, head, (ws) => {
      if (!access) {
        // Signed in but not (or no longer) let into this office: the page
        // finds out where to go instead.
        ws.close(EVICTED, slug === undefined ? 'removed' : this.evictionReason(user.id, slug));
        return;
      }
      const identity: Identity = {
        id: user.id,
        name: user.name,
        avatar: user.avatar,
        kind: user.kind,
        role: access.role,
        sessionHash: session.tokenHash,
      };
      this.connect(ws, identity, access, via);
    });
  }

  private evictionReason(userId: number, slug: string): string {
    const expired = this.context.db
      .prepare(
        `SELECT 1 FROM memberships m JOIN spaces s ON s.id = m.space_id
         WHERE s.slug = ? AND m.user_id = ? AND m.role = 'guest' AND m.expires_at IS NOT NULL AND m.expires_at <= ?`,
      )
      .get(slug, userId, this.context.now());
    return expired !== undefined ? GUEST_PASS_EXPIRED : 'removed';
  }

  private hubFor(access: Access): SpaceHub | null {
    const entry = this.offices.get(access.space.id);
    if (entry) {
      entry.idleSince = null;
      entry.hub.space = access.space;
      return entry.hub;
    }
    const stored = loadMap(this.context.db, access.space.id);
    const record = asMapRecord(stored);
    let office: OfficeMap;
    try {
      if (!record) throw new Error('not a map record');
      office = new OfficeMap(record);
    } catch (error) {
      console.error(`zarn service: the map of space ${access.space.slug} cannot be used:`, error);
      return null;
    }
    const hub = new SpaceHub(access.space, office, this.context, FEATURES);
    this.offices.set(access.space.id, { hub, idleSince: null });
    return hub;
  }

  private connect(ws: WebSocket, identity: Identity, access: Access, via: string | undefined): void {
    const hub = this.hubFor(access);
    if (!hub) {
      ws.close(1011, 'office map unreadable');
      return;
    }
    const link: Link = {
      send: (text) => {
        if (ws.readyState !== WebSocket.OPEN) return;
        if (ws.bufferedAmount > MAX_BUFFERED) {
          ws.terminate();
          return;
        }
        ws.send(text);
      },
      close: (code, reason) => {
        ws.close(code, reason);
      },
    };
    const frames = new TokenBucket(FRAME_BURST, FRAMES_PER_SECOND, this.context.now);
    const person = hub.join(identity, link, via);
    this.context.presence.enter(identity.id);
    this.heard.set(ws, true);
    ws.on('pong', () => {
      this.heard.set(ws, true);
    });

    ws.on('message', (data, isBinary) => {
      this.heard.set(ws, true);
      // Binary frames are not part of the protocol.
      if (isBinary) return;
      const bytes = frameText(data);
      if (bytes.length > FRAME_LIMIT || !frames.take()) return;
      const fields = readFrame(bytes.toString('utf8'));
      if (!fields) return;
      try {
        hub.receive(person, link, fields);
      } catch (error) {
        // One bad message must not take the office down with it.
        console.error(`zarn service: realtime message ${fields.t} failed:`, error);
      }
    });
    ws.on('error', () => {
      // A close event follows.
    });
    ws.on('close', () => {
      this.heard.delete(ws);
      hub.leave(person, link);
      this.context.presence.leave(identity.id);
    });
  }

  standsAtGate(spaceId: number, userId: number, gate: number): boolean {
    const hub = this.offices.get(spaceId)?.hub;
    const person = hub?.people.get(userId);
    return hub !== undefined && person !== undefined && standsAtGate(hub, person, gate);
  }

  profileSaved(userId: number, name: string, avatar: AvatarRecord): void {
    for (const { hub } of this.offices.values()) {
      const person = hub.people.get(userId);
      if (person) showProfile(hub, person, name, avatar);
    }
  }

  private tick(): void {
    const now = this.context.now();
    for (const [id, entry] of this.offices) {
      if (entry.hub.empty) {
        entry.idleSince ??= now;
        if (now - entry.idleSince > IDLE_OFFICE_MS) this.offices.delete(id);
        continue;
      }
      try {
        entry.hub.tick();
      } catch (error) {
        console.error(`zarn service: the tick of space ${entry.hub.space.slug} failed:`, error);
      }
    }
  }

  /** Cuts the sockets not heard from since the previous round and pings the others. */
  checkLiveness(): void {
    for (const [ws, heard] of this.heard) {
      if (!heard) {
        ws.terminate();
      } else if (ws.readyState === WebSocket.OPEN) {
        this.heard.set(ws, false);
        ws.ping();
      }
    }
  }

  /** Closes sockets whose session ended or whose person may no longer be in the office. */
  checkAccess(): void {
    const { db, now } = this.context;
    // The same rule as spaceAccess: a membership still running, or a door's
    // permission to look around.
    this.statements ??= {
      session: db.prepare('SELECT 1 FROM sessions WHERE token_hash = ? AND expires_at > ?').pluck(),
      member: db.prepare('SELECT 1 FROM memberships WHERE space_id = ? AND user_id = ? AND (expires_at IS NULL OR expires_at > ?)').pluck(),
      visit: db.prepare('SELECT 1 FROM door_passes WHERE space_id = ? AND user_id = ? AND can_visit = 1 AND expires_at > ?').pluck(),
    };
    const { session, member, visit } = this.statements;
    const t = now();
    for (const entry of this.offices.values()) {
      const { hub } = entry;
      const spaceId = hub.space.id;
      for (const person of [...hub.people.values()]) {
        if (session.get(person.identity.sessionHash, t) === undefined) {
          person.link.close(EVICTED, 'signed out');
        } else if (member.get(spaceId, person.id, t) === undefined && visit.get(spaceId, person.id, t) === undefined) {
          person.link.close(EVICTED, this.evictionReason(person.id, hub.space.slug));
        }
      }
    }
  }

  /** Ends every socket (service stopping); the pages reconnect to the next service. */
  async close(): Promise<void> {
    if (this.closed) return;
    this.closed = true;
    clearInterval(this.tickTimer);
    clearInterval(this.accessTimer);
    clearInterval(this.livenessTimer);
    for (const entry of this.offices.values()) entry.hub.closeAll(1012, 'service restart');
    this.offices.clear();
    const open = [...this.wss.clients];
    await new Promise<void>((done) => {
      let left = open.length;
      if (left === 0) {
        done();
        return;
      }
      const timer = setTimeout(() => {
        for (const ws of open) ws.terminate();
      }, 1000);
      for (const ws of open) {
        if (ws.readyState === WebSocket.CLOSED) left--;
        else
          ws.once('close', () => {
            if (--left === 0) {
              clearTimeout(timer);
              done();
            }
          });
      }
      if (left === 0) {
        clearTimeout(timer);
        done();
      }
    });
    this.wss.close();
  }
}
