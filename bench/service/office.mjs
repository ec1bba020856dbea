// What the service benchmarks share: a service process on loopback with an
// office and its people made in the database beforehand (so that quick
// entry's limit per address does not apply), and the process's CPU and
// memory from /proc.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createSession, SESSION_COOKIE } from '../../service/src/accounts/sessions.ts';
import { createUser } from '../../service/src/accounts/users.ts';
import { addMembership, createSpace, OPEN_SPACE_NAME, OPEN_SPACE_SLUG } from '../../service/src/spaces/spaces.ts';
import { openDatabase } from '../../service/src/storage/db.ts';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '..', '..');

/** A walled square open floor of `n` × `n` cells. */
export function floorMap(n = 96) {
  const walls = [];
  for (let y = 0; y < n; y++) walls.push(y === 0 || y === n - 1 ? '#'.repeat(n) : `#${'.'.repeat(n - 2)}#`);
  return { w: n, h: n, walls, props: [], areas: [], spawn: { x: n >> 1, y: n >> 1 } };
}

/**
 * Starts the service on a free port with the open space on `map` and
 * `people` members signed in; answers the process, its address, the data
 * folder and each person's id and session cookie.
 */
export async function startService(map, people) {
  const dir = mkdtempSync(join(tmpdir(), 'zarn-bench-'));
  const db = openDatabase(join(dir, 'data'));
  const now = Date.now();
  const space = createSpace(db, { name: OPEN_SPACE_NAME, slug: OPEN_SPACE_SLUG, createdBy: null, map }, now);
  const members = [];
  for (let i = 0; i < people; i++) {
    const id = createUser(db, { kind: 'quick', name: `Bench ${i}`, avatar: {} }, now);
    addMembership(db, space.id, id, 'member', null, now);
    members.push({ id, cookie: `${SESSION_COOKIE}=${createSession(db, id, now)}` });
  }
  db.close();
  const child = spawn(
    process.execPath,
    ['--import', 'tsx', 'service/src/main.ts', '--port', '0', '--data', join(dir, 'data'), '--bundle', join(dir, 'bundle')],
    { cwd: root, stdio: ['ignore', 'pipe', 'pipe'] },
  );
  const url = await new Promise((done, fail) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk.toString();
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)/u.exec(out);
      if (m?.[1]) done(m[1]);
    });
    child.once('exit', (code) => {
      fail(new Error(`service exited with ${code}`));
    });
  });
  // The request log is not part of what is measured.
  child.stdout.removeAllListeners('data');
  child.stdout.resume();
  child.stderr.resume();
  return { child, url, dir, members, socketURL: `${url.replace('http', 'ws')}/ws?space=${OPEN_SPACE_SLUG}` };
}

export function procStats(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const cpuTicks = Number(fields[11]) + Number(fields[12]);
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  const rssKiB = Number(/VmRSS:\s+(\d+)/u.exec(status)?.[1] ?? NaN);
  return { cpuTicks, rssKiB };
}

export const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] ?? NaN;
