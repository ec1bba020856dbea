// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { onPageEvent } from '../events/pageEvents';
import { answers, fakeApi, json } from '../test/fakeApi';
import { byText, click, render, type Rendered } from '../test/render';

const LIST = {
  connections: {
    google: { available: true, connected: false, reconnect: false, label: '', before: true, start: true, sound: true },
    spotify: { available: true, connected: true, reconnect: false, label: 'zoe', share: false },
    github: { available: false, connected: false, reconnect: false, label: '', share: false },
  },
  organization: null,
};

let view: Rendered | undefined;

async function settle(ms = 0) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

// The panel reads the page store: each test loads the modules afresh.
async function show(patch: Record<string, unknown> = { meId: 5, kind: 'account' }) {
  vi.resetModules();
  const { setLocale } = await import('../i18n/locale');
  setLocale('en');
  const { appStore } = await import('../store');
  appStore.patch(patch);
  const { ProviderPanel } = await import('./ProviderPanel');
  view = await render(<ProviderPanel />);
  await settle();
  return view.container;
}

const row = (provider: string) => view?.container.querySelector(`[data-provider="${provider}"]`) ?? document.createElement('li');

beforeEach(() => {
  vi.useFakeTimers();
  sessionStorage.clear();
  localStorage.clear();
});
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('provider panel', () => {
  it('a guest is told to sign in as a member and nothing is asked', async () => {
    const api = fakeApi({});
    const root = await show({ meId: 5, kind: 'guest' });
    expect(root.textContent).toContain('Sign in as an office member to connect a personal account.');
    expect(api.calls).toHaveLength(0);
  });

  it('a failed list offers "Retry", which loads it again', async () => {
    const api = fakeApi({ 'GET /api/providers': answers(json({}, 500), LIST) });
    const root = await show();
    expect(root.querySelector('[role="alert"]')?.textContent).toContain('Could not load your connections.');
    click(byText(root, 'button', 'Retry'));
    await settle();
    expect(api.of('GET /api/providers')).toHaveLength(2);
    expect(row('spotify').textContent).toContain('Connected: zoe');
  });

  it('the list is given 12000 ms', async () => {
    const api = fakeApi({ 'GET /api/providers': 'hang' });
    await show();
    await settle(12_000);
    expect(api.of('GET /api/providers')[0]?.signal?.aborted).toBe(true);
    expect(view?.container.textContent).toContain('Could not load your connections.');
  });

  it('shows each connection: not connected, connected with its setting, not available', async () => {
    fakeApi({ 'GET /api/providers': LIST });
    await show();
    expect(row('google').textContent).toContain('Not connected');
    expect(byText(row('google'), 'button', 'Connect')).toBeDefined();
    expect(row('spotify').querySelector<HTMLInputElement>('input[type="checkbox"]')?.checked).toBe(false);
    expect(row('github').textContent).toContain('Not available on this server.');
    expect(byText(row('github'), 'button', 'Connect')).toBeUndefined();
  });

  it('connecting: start, keep the flow for the tab, poll every 1800 ms, confirm with the label, then announce the change', async () => {
    const api = fakeApi({
      'GET /api/providers': LIST,
      'POST /api/providers/google/start': {
        authorizeURL: 'https://accounts.google.com/o/oauth2/v2/auth?state=s',
        receipt: 'r1',
        expiresIn: 600,
      },
      'POST /api/providers/google/finish': answers(
        { stage: 'pending' },
        { stage: 'confirm', label: 'ann@example.test' },
        { stage: 'connected', label: 'ann@example.test' },
      ),
    });
    const changed = vi.fn();
    const off = onPageEvent('zarn:provider-change', changed);
    await show();
    click(byText(row('google'), 'button', 'Connect'));
    await settle();
    expect(JSON.parse(sessionStorage.getItem('zarn:provider-flow:5:google') ?? '{}')).toEqual({
      receipt: 'r1',
      authorizeURL: 'https://accounts.google.com/o/oauth2/v2/auth?state=s',
    });
    const link = row('google').querySelector('a');
    expect(link?.textContent).toBe('Open authorization page');
    expect(link?.getAttribute('href')).toBe('https://accounts.google.com/o/oauth2/v2/auth?state=s');
    expect(link?.getAttribute('rel')).toBe('noopener noreferrer');

    await settle(1_799);
    expect(api.of('POST /api/providers/google/finish')).toHaveLength(0);
    await settle(1);
    expect(api.of('POST /api/providers/google/finish')[0]?.body).toEqual({ receipt: 'r1', confirm: false });
    await settle(1_800);
    expect(row('google').textContent).toContain('Connect Google Calendar');
    expect(row('google').textContent).toContain('Account: ann@example.test');

    click(byText(row('google'), 'button', 'Connect'));
    await settle();
    expect(api.of('POST /api/providers/google/finish')[2]?.body).toEqual({ receipt: 'r1', confirm: true });
    expect(sessionStorage.getItem('zarn:provider-flow:5:google')).toBeNull();
    expect(changed).toHaveBeenCalled();
    off();
  });

  it('a pending flow of this tab is picked up again; a refusal forgets it and says so', async () => {
    sessionStorage.setItem(
      'zarn:provider-flow:5:google',
      JSON.stringify({ receipt: 'r9', authorizeURL: 'https://accounts.google.com/o/oauth2/v2/auth' }),
    );
    const api = fakeApi({ 'GET /api/providers': LIST, 'POST /api/providers/google/finish': { stage: 'denied' } });
    await show();
    expect(row('google').textContent).toContain('Waiting for you to allow access');
    await settle(1_800);
    expect(api.of('POST /api/providers/google/finish')[0]?.body).toEqual({ receipt: 'r9', confirm: false });
    expect(row('google').textContent).toContain('Authorization was cancelled or expired.');
    expect(sessionStorage.getItem('zarn:provider-flow:5:google')).toBeNull();
  });

  it('inside the desktop host the sign-in page goes to the host instead of a new tab', async () => {
    const posted: string[] = [];
    const win = window as unknown as Record<string, unknown>;
    win['ipc'] = { postMessage: (message: string) => posted.push(message) };
    win['__ZARN_WINDOWS_CAPABILITIES__'] = 1;
    try {
      fakeApi({
        'GET /api/providers': LIST,
        'POST /api/providers/google/start': { authorizeURL: 'https://accounts.google.com/o/oauth2/v2/auth?x=1', receipt: 'r1' },
        'POST /api/providers/google/finish': { stage: 'pending' },
      });
      await show();
      click(byText(row('google'), 'button', 'Connect'));
      await settle();
      expect(posted.map((message) => JSON.parse(message) as unknown)).toEqual([
        { cmd: 'openProvider', url: 'https://accounts.google.com/o/oauth2/v2/auth?x=1' },
      ]);
    } finally {
      delete win['ipc'];
      delete win['__ZARN_WINDOWS_CAPABILITIES__'];
    }
  });

  it('a setting is saved with PATCH and the list reloads', async () => {
    const api = fakeApi({ 'GET /api/providers': LIST, 'PATCH /api/providers/spotify': LIST.connections.spotify });
    await show();
    click(row('spotify').querySelector('input[type="checkbox"]'));
    await settle();
    expect(api.of('PATCH /api/providers/spotify')[0]?.body).toEqual({ key: 'share', value: true });
    expect(api.of('GET /api/providers')).toHaveLength(2);
  });

  it('a setting shows at once, and goes back with the failure text when the service refuses it', async () => {
    fakeApi({ 'GET /api/providers': LIST, 'PATCH /api/providers/spotify': json({ code: 'not_connected' }, 409) });
    await show();
    const box = () => row('spotify').querySelector<HTMLInputElement>('input[type="checkbox"]');
    click(box());
    expect(box()?.checked).toBe(true);
    await settle();
    expect(box()?.checked).toBe(false);
    expect(row('spotify').querySelector('.provider-message')?.textContent).toBe(
      'The request could not be completed. Check access and try again.',
    );
  });

  it.each([
    [
      'says where to remove the authorisation when the provider keeps it',
      { checkProviderPermissions: true },
      "Disconnected from Zarn. You can remove the provider's authorization in your account settings.",
    ],
    ['says nothing more otherwise', { checkProviderPermissions: false }, ''],
    ['a failure', json({ code: 'not_connected' }, 409), 'The request could not be completed. Check access and try again.'],
  ])('disconnecting %s', async (_name, answer, text) => {
    const api = fakeApi({ 'GET /api/providers': LIST, 'DELETE /api/providers/spotify': answer });
    await show();
    click(byText(row('spotify'), 'button', 'Disconnect'));
    await settle();
    expect(api.of('DELETE /api/providers/spotify')).toHaveLength(1);
    expect(row('spotify').querySelector('.provider-message')?.textContent).toBe(text);
  });

  it('an expired authorisation says to connect again and offers it', async () => {
    fakeApi({ 'GET /api/providers': { connections: { google: { ...LIST.connections.google, connected: true, reconnect: true } } } });
    await show();
    expect(row('google').textContent).toContain('Authorization expired. Connect your account again to resume.');
    expect(byText(row('google'), 'button', 'Connect')).toBeDefined();
  });
});
