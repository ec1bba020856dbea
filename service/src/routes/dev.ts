// Test support, present only when the service is started with
// --shell-script: the shell then loads that script, and POST /dev/report lets
// it hand what it sees in the page to the test that reads the service's
// standard output.
import { readFileSync } from 'node:fs';
import { BodyTooLarge, readBody, sendEmpty, sendText, utf8Text } from '../http';
import type { RouteModule } from '../server';
import { SHELL_SCRIPT_PATH } from './shell';

export const DEV_REPORT_LIMIT = 64 * 1024;

export const devRoutes: RouteModule = (router, { log, shellScript }) => {
  if (shellScript === undefined) return;

  router.get(SHELL_SCRIPT_PATH, ({ res }) => {
    // Read on every request so a test can rewrite it between page loads.
    const body = readFileSync(shellScript);
    res.writeHead(200, {
      'Content-Type': 'text/javascript; charset=utf-8',
      'Content-Length': body.length,
      'Cache-Control': 'no-store',
      'X-Content-Type-Options': 'nosniff',
    });
    res.end(body);
  });

  router.post('/dev/report', async ({ req, res }) => {
    let body: Buffer;
    try {
      body = await readBody(req, DEV_REPORT_LIMIT);
    } catch (error) {
      if (!(error instanceof BodyTooLarge)) throw error;
      // node discards the unread rest of the body once the answer is sent.
      sendText(res, 413, `Report larger than ${DEV_REPORT_LIMIT} bytes\n`);
      return;
    }
    const source = utf8Text(body);
    if (source === null) {
      sendText(res, 400, 'Report is not UTF-8\n');
      return;
    }
    let report: unknown;
    try {
      report = JSON.parse(source);
    } catch {
      sendText(res, 400, 'Report is not JSON\n');
      return;
    }
    // Compact JSON has no line breaks, so one report is one line.
    log(`dev-report ${JSON.stringify(report)}`);
    sendEmpty(res, 204);
  });
};
