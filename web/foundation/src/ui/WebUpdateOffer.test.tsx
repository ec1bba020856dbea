// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { isOfficeIdle } from '../idle/idle';
import { registerPageConditions } from '../idle/pageConditions';
import type { AppStore } from '../store/appStore';
import { storeFromStorage } from '../store/initialState';
import { byText, click, render, type Rendered } from '../test/render';
import { BuildCheck } from '../webUpdate/buildCheck';
import { WebUpdateOffer } from './WebUpdateOffer';

const BASE = 'https://office.example/s/team';
const shell = (js: string) =>
  `<!doctype html><html><head><script type="module" src="/assets/index-${js}.js"></script></head><body></body></html>`;

describe('"Refresh Zarn"', () => {
  let view: Rendered | undefined;
  let unregister: () => void;
  let store: AppStore;
  let reload: ReturnType<typeof vi.fn<() => void>>;
  let notify: ReturnType<typeof vi.fn<(what: 'new-build' | 'waiting', durationMs: number) => void>>;
  let check: BuildCheck;

  beforeEach(async () => {
    setLocale('en');
    store = storeFromStorage();
    // The office shown, drawn and connected, nothing else going on.
    store.patch({ phase: 'play', ready: true, conn: 'open' });
    unregister = registerPageConditions(store);
    reload = vi.fn();
    notify = vi.fn();
    check = new BuildCheck({
      currentBuild: '/assets/index-A.js ',
      fetchShell: () => Promise.resolve(new Response(shell('B'), { headers: { 'Content-Type': 'text/html' } })),
      now: () => 0,
      visible: () => true,
      idle: isOfficeIdle,
      reload,
      notify,
      target: new EventTarget(),
      doc: new EventTarget(),
      baseUrl: BASE,
    });
    await check.check();
    notify.mockClear();
  });
  afterEach(() => {
    view?.unmount();
    view = undefined;
    check.stop();
    unregister();
  });

  async function confirm() {
    view = await render(<WebUpdateOffer check={check} />);
    click(byText(view.container, 'button', 'Refresh Zarn'));
    expect(view.container.querySelector('[role="alertdialog"]')?.textContent).toContain('Update the interface?');
    click(byText(view.container, 'button', 'Update'));
  }

  it('reloads at once when the office is idle: its own confirmation does not count as work', async () => {
    await confirm();
    expect(reload).toHaveBeenCalledTimes(1);
    expect(notify).not.toHaveBeenCalled();
  });

  it('waits, and says so, while the office is busy', async () => {
    store.patch({ sharing: true });
    await confirm();
    expect(reload).not.toHaveBeenCalled();
    expect(notify).toHaveBeenCalledWith('waiting', 7_000);
    expect(view?.container.querySelector('[role="alertdialog"]')).toBeNull();
  });
});
