// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BuildCheck, type BuildCheckEnv } from './buildCheck';
import { buildIdOf, buildIdOfHtml } from './buildId';

const BASE = 'https://office.example/s/team';
const shell = (js: string, css: string) =>
  `<!doctype html><html><head><script type="module" crossorigin src="/assets/index-${js}.js"></script><link rel="stylesheet" href="/assets/index-${css}.css"></head><body><div id="root"></div></body></html>`;

describe('build identity', () => {
  it('joins the entry module and the style sheet addresses', () => {
    expect(buildIdOfHtml(shell('Ab1_-', 'Cd2'), BASE)).toBe('/assets/index-Ab1_-.js /assets/index-Cd2.css');
  });

  it.each([
    ['a changed script', shell('B', 'C')],
    ['a changed style sheet', shell('A', 'D')],
  ])('%s is another build', (_name, html) => {
    expect(buildIdOfHtml(html, BASE)).not.toBe(buildIdOfHtml(shell('A', 'C'), BASE));
  });

  it('reads absolute addresses and ignores other scripts', () => {
    document.head.innerHTML =
      '<script src="/dev/shell-script.js"></script><script type="module" src="https://office.example/assets/index-X.js"></script><link rel="stylesheet" href="/assets/index-Y.css">';
    expect(buildIdOf(document, BASE)).toBe('/assets/index-X.js /assets/index-Y.css');
  });

  it('a page without an entry module has no identity', () => {
    expect(buildIdOfHtml('<html><body>Bad gateway</body></html>', BASE)).toBe('');
  });
});

describe('BuildCheck', () => {
  let now = 0;
  let visible = true;
  let idle = true;
  let served = shell('A', 'C');
  let status = 200;
  let type = 'text/html; charset=utf-8';
  let fetchShell: ReturnType<typeof vi.fn<BuildCheckEnv['fetchShell']>>;
  let reload: ReturnType<typeof vi.fn<() => void>>;
  let notify: ReturnType<typeof vi.fn<BuildCheckEnv['notify']>>;
  let target: EventTarget;
  let doc: EventTarget;
  let check: BuildCheck;

  beforeEach(() => {
    vi.useFakeTimers();
    now = 1_000_000;
    visible = true;
    idle = true;
    served = shell('A', 'C');
    status = 200;
    type = 'text/html; charset=utf-8';
    fetchShell = vi.fn(() => Promise.resolve(new Response(served, { status, headers: { 'Content-Type': type } })));
    reload = vi.fn();
    notify = vi.fn();
    target = new EventTarget();
    doc = new EventTarget();
    check = new BuildCheck({
      currentBuild: buildIdOfHtml(shell('A', 'C'), BASE),
      fetchShell,
      now: () => now,
      visible: () => visible,
      idle: () => idle,
      reload,
      notify,
      target,
      doc,
      baseUrl: BASE,
    });
  });
  afterEach(() => {
    check.stop();
    vi.useRealTimers();
  });

  async function advance(ms: number) {
    now += ms;
    await vi.advanceTimersByTimeAsync(ms);
  }

  it('checks at start, every 60 s, on focus and on becoming visible, never while hidden', async () => {
    check.start();
    await advance(0);
    expect(fetchShell).toHaveBeenCalledTimes(1);
    await advance(60_000);
    expect(fetchShell).toHaveBeenCalledTimes(2);
    target.dispatchEvent(new Event('focus'));
    await advance(0);
    expect(fetchShell).toHaveBeenCalledTimes(3);
    visible = false;
    doc.dispatchEvent(new Event('visibilitychange'));
    await advance(60_000);
    expect(fetchShell).toHaveBeenCalledTimes(3);
    visible = true;
    doc.dispatchEvent(new Event('visibilitychange'));
    await advance(0);
    expect(fetchShell).toHaveBeenCalledTimes(4);
  });

  it('runs one check at a time and aborts one that takes longer than 8 s', async () => {
    let signal: AbortSignal | undefined;
    fetchShell.mockImplementation((given) => {
      signal = given;
      return new Promise((_resolve, reject) => {
        given.addEventListener('abort', () => {
          reject(new DOMException('aborted', 'AbortError'));
        });
      });
    });
    check.start();
    target.dispatchEvent(new Event('focus'));
    await advance(7_999);
    expect(fetchShell).toHaveBeenCalledTimes(1);
    expect(signal?.aborted).toBe(false);
    await advance(1);
    expect(signal?.aborted).toBe(true);
    target.dispatchEvent(new Event('focus'));
    await advance(0);
    expect(fetchShell).toHaveBeenCalledTimes(2);
  });

  it.each([
    [
      'an error answer',
      () => {
        served = shell('B', 'C');
        status = 502;
      },
    ],
    [
      'an answer that is not HTML',
      () => {
        served = shell('B', 'C');
        type = 'text/plain';
      },
    ],
    [
      'a page without the entry module',
      () => {
        served = '<html><body>maintenance</body></html>';
      },
    ],
  ])('%s is not a new build', async (_name, arrange) => {
    arrange();
    check.start();
    await advance(120_000);
    expect(notify).not.toHaveBeenCalled();
    expect(check.getState().newBuild).toBe(false);
  });

  it('a new build is announced once for 7 s and reloads only after 45 quiet seconds while visible and idle', async () => {
    served = shell('B', 'C');
    check.start();
    await advance(0);
    expect(notify).toHaveBeenCalledWith('new-build', 7_000);
    expect(check.getState().newBuild).toBe(true);
    await advance(30_000);
    target.dispatchEvent(new Event('keydown'));
    await advance(44_000);
    expect(reload).not.toHaveBeenCalled();
    await advance(1_000);
    expect(reload).toHaveBeenCalledTimes(1);
    expect(notify).toHaveBeenCalledTimes(1);
  });

  it.each([
    [
      'hidden',
      () => {
        visible = false;
      },
      () => {
        visible = true;
      },
    ],
    [
      'busy',
      () => {
        idle = false;
      },
      () => {
        idle = true;
      },
    ],
  ])('waits while the page is %s', async (_name, block, unblock) => {
    served = shell('B', 'C');
    check.start();
    await advance(0);
    block();
    await advance(120_000);
    expect(reload).not.toHaveBeenCalled();
    unblock();
    await advance(1_000);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('"Refresh Zarn" reloads at once when idle', async () => {
    served = shell('B', 'C');
    check.start();
    await advance(0);
    check.refreshWhenIdle();
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('"Refresh Zarn" while busy says it will wait and reloads at the first idle moment, without the quiet rule', async () => {
    served = shell('B', 'C');
    check.start();
    await advance(0);
    idle = false;
    check.refreshWhenIdle();
    expect(notify).toHaveBeenLastCalledWith('waiting', 7_000);
    expect(check.getState().waiting).toBe(true);
    await advance(5_000);
    target.dispatchEvent(new Event('pointerdown'));
    idle = true;
    await advance(1_000);
    expect(reload).toHaveBeenCalledTimes(1);
  });
});
