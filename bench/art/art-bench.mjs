// Art generation: a cold run (every pack drawn and written) against a cached
// run (sources unchanged, nothing drawn), and the sheet bytes of each pack;
// what the review page adds to a cold run; the activity icons' bytes.
// Run: npm run bench:art
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { generate } from '../../art/src/main.mjs';
import { PACK_IDS } from '../../art/src/build.mjs';

const out = fs.mkdtempSync(path.join(os.tmpdir(), 'art-bench-'));
try {
  const colds = [];
  for (let i = 0; i < 3; i++) {
    const t0 = performance.now();
    generate(out, { force: true, review: false });
    colds.push(performance.now() - t0);
  }
  colds.sort((a, b) => a - b);
  const cold = colds[1];
  const cached = [];
  for (let i = 0; i < 9; i++) {
    const t0 = performance.now();
    if (!generate(out, { review: false }).skipped) throw new Error('cached run did work');
    cached.push(performance.now() - t0);
  }
  cached.sort((a, b) => a - b);
  console.log(
    `cold run: ${cold.toFixed(0)} ms; cached run (source hash matches): ${cached[4].toFixed(3)} ms, ratio to cold ${(cached[4] / cold).toExponential(2)}`,
  );
  for (const id of PACK_IDS) {
    const dir = id === 'base' ? path.join(out, 'models') : path.join(out, 'models', id);
    const sizes = ['objects', 'floors', 'walls'].map((s) => [s, fs.statSync(path.join(dir, `${s}.png`)).size]);
    const table = fs.statSync(path.join(dir, 'table.json')).size;
    const total = sizes.reduce((a, [, b]) => a + b, 0);
    console.log(`${id}: sheets ${total} bytes (${sizes.map(([s, b]) => `${s} ${b}`).join(', ')}), table ${table} bytes`);
  }
  const icons = fs.readdirSync(path.join(out, 'activity-icons'));
  const iconBytes = icons.reduce((a, f) => a + fs.statSync(path.join(out, 'activity-icons', f)).size, 0);
  console.log(`activity icons: ${icons.length} files, ${iconBytes} bytes`);
  const t0 = performance.now();
  generate(out, { force: true, review: true });
  const withReview = performance.now() - t0;
  console.log(
    `cold run with the review page: ${withReview.toFixed(0)} ms, ratio to a cold run without it ${(withReview / cold).toFixed(2)}`,
  );
} finally {
  fs.rmSync(out, { recursive: true, force: true });
}
