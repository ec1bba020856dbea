// What syncing every commit costs: chat messages saved one commit each, as
// the office saves them, with the database as the service opens it
// (synchronous FULL) and with synchronous NORMAL, in the same run and the
// same folder. Reports commits per second and their mean time for each, and
// the ratio FULL/NORMAL.
//
//   npx tsx bench/service/durability.bench.mjs [--messages 2000] [--dir DIR]
//
// DIR (default: the temporary folder) must be on a real disk, not a tmpfs,
// for a sync to be one.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { createUser } from '../../service/src/accounts/users.ts';
import { saveChat } from '../../service/src/realtime/chatStore.ts';
import { demoMap } from '../../service/src/maps/demoMap.ts';
import { createSpace } from '../../service/src/spaces/spaces.ts';
import { openDatabase } from '../../service/src/storage/db.ts';

const { values } = parseArgs({ options: { messages: { type: 'string', default: '2000' }, dir: { type: 'string', default: tmpdir() } } });
const messages = Math.min(100_000, Math.max(10, Number(values.messages) || 2000));

function run(synchronous) {
  const dir = mkdtempSync(join(values.dir, 'zarn-bench-durability-'));
  try {
    const db = openDatabase(join(dir, 'data'));
    db.pragma(`synchronous = ${synchronous}`);
    const now = Date.now();
    const space = createSpace(db, { name: 'Bench', createdBy: null, map: demoMap() }, now);
    const userId = createUser(db, { kind: 'quick', name: 'Bench', avatar: {} }, now);
    const t0 = performance.now();
    for (let i = 0; i < messages; i++) {
      saveChat(db, {
        spaceId: space.id,
        scope: 'o',
        convKey: null,
        userId,
        name: 'Bench',
        text: `message ${i}`,
        mentions: [],
        reply: null,
        replyAuthor: null,
        at: now + i,
      });
    }
    const ms = performance.now() - t0;
    db.close();
    return { perSecond: (messages * 1000) / ms, meanMs: ms / messages };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Warm up the file system and the driver first.
run('NORMAL');
const normal = run('NORMAL');
const full = run('FULL');
const fmt = (r) => `${r.perSecond.toFixed(0)} commits/s (${(r.meanMs * 1000).toFixed(0)} µs each)`;
console.log(
  `${messages} chat messages: NORMAL ${fmt(normal)}; FULL ${fmt(full)}; commit time FULL/NORMAL ${(full.meanMs / normal.meanMs).toFixed(1)}`,
);
