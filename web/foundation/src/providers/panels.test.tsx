// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { isProviderAuthorizeUrl, postToHost } from '../desktop/hostBridge';
import { sendPageEvent } from '../events/pageEvents';
import { setLocale } from '../i18n/locale';
import { answers, fakeApi, json } from '../test/fakeApi';
import { render, type Rendered } from '../test/render';
import { isGitHubAddress, spotifyTrackAddress } from './links';
import { profileResource, ProfileProviders, pullRequestObjectId, PullRequestSource, pullsResource } from './panels';

let view: Rendered | undefined;

async function settle(ms = 0) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('en');
  profileResource.clear();
  pullsResource.clear();
});
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('allowed links', () => {
  it.each([
    ['https://github.com/acme/app/pull/7', true],
    ['https://www.github.com/acme/app/pull/7', true],
    ['http://github.com/acme/app/pull/7', false],
    ['https://github.com.evil.example/x', false],
    ['https://user@github.com/x', false],
    ['https://github.com:8443/x', false],
    ['javascript:alert(1)', false],
    ['/relative', false],
  ])('%s is a GitHub address: %s', (address, allowed) => {
    expect(isGitHubAddress(address)).toBe(allowed);
  });

  it.each([
    ['4uLU6hMCjMI75M1A2tKUQC', 'https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC'],
    ['../../evil', null],
    ['', null],
  ])('Spotify track %j', (id, address) => {
    expect(spotifyTrackAddress(id)).toBe(address);
  });

  it.each([
    ['https://accounts.google.com/o/oauth2/v2/auth?client_id=1', true],
    ['https://accounts.google.com/o/oauth2/v2/auth#x', false],
    ['https://accounts.google.com:444/o/oauth2/v2/auth', false],
    ['https://u@accounts.google.com/o/oauth2/v2/auth', false],
    ['http://accounts.google.com/o/oauth2/v2/auth', false],
    ['https://accounts.spotify.com/authorize?x=1', true],
    ['https://github.com/login/oauth/authorize', true],
    ['https://github.com/apps/zarn-office/installations/new', true],
    ['https://github.com/apps/zarn_office/installations/new', false],
    ['https://github.com/settings', false],
    ['http://127.0.0.1:8750/dev/providers/google/authorize?state=x', false],
  ])('%s may go to the host: %s', (address, allowed) => {
    expect(isProviderAuthorizeUrl(address)).toBe(allowed);
  });

  it('postToHost sends only with the bridge, the capabilities flag and as the top window', () => {
    const sent: string[] = [];
    const ipc = { postMessage: (message: string) => sent.push(message) };
    const top = {};
    expect(postToHost('openProvider', { url: 'u' }, { ipc, __ZARN_WINDOWS_CAPABILITIES__: 1, top })).toBe(false);
    const win = { ipc, __ZARN_WINDOWS_CAPABILITIES__: 1, top: undefined as unknown };
    win.top = win;
    expect(postToHost('openProvider', { url: 'u' }, { ...win, __ZARN_WINDOWS_CAPABILITIES__: 2 })).toBe(false);
    expect(postToHost('openProvider', { url: 'u' }, win)).toBe(true);
    expect(sent).toEqual(['{"url":"u","cmd":"openProvider"}']);
  });

  it.each([
    ['zarn.github.pr/abc-1', 'abc-1'],
    ['zarn.github.pr/', null],
    ['see zarn.github.pr/1', null],
    ['zarn.github.pr/a/b', null],
  ])('note %j stands for the pull request %j', (text, id) => {
    expect(pullRequestObjectId(text)).toBe(id);
  });
});

describe('profile card panel', () => {
  const PROFILE = {
    track: { id: '4uLU6hMCjMI75M1A2tKUQC', name: 'Song', artists: [{ name: 'A' }, { name: 'B' }] },
    pulls: [
      { number: 7, title: 'Fix the door', html_url: 'https://github.com/acme/app/pull/7' },
      { number: 8, title: 'Elsewhere', html_url: 'https://evil.example/pull/8' },
    ],
  };

  it('shows the track with a link to the web player and the pull requests, linked only on GitHub', async () => {
    const api = fakeApi({ 'GET /api/providers/profile/12': PROFILE });
    view = await render(<ProfileProviders personId={12} />);
    await settle();
    expect(api.of('GET /api/providers/profile/12')).toHaveLength(1);
    const root = view.container;
    expect(root.textContent).toContain('Listening on Spotify');
    expect(root.querySelector('a[href^="https://open.spotify.com"]')?.textContent).toBe('Song · A, B');
    expect(root.textContent).toContain('Open pull requests');
    expect([...root.querySelectorAll('li a')].map((link) => link.getAttribute('href'))).toEqual(['https://github.com/acme/app/pull/7']);
    expect(root.textContent).toContain('#8 Elsewhere');
  });

  it('shows nothing when nothing is shared', async () => {
    fakeApi({ 'GET /api/providers/profile/12': { track: null, pulls: [] } });
    view = await render(<ProfileProviders personId={12} />);
    await settle();
    expect(view.container.innerHTML).toBe('');
  });

  it('is refreshed every 30000 ms while shown and again on online, provider changes and becoming visible', async () => {
    const api = fakeApi({ 'GET /api/providers/profile/12': PROFILE });
    view = await render(<ProfileProviders personId={12} />);
    await settle(29_999);
    expect(api.calls).toHaveLength(1);
    await settle(1);
    expect(api.calls).toHaveLength(2);
    window.dispatchEvent(new Event('online'));
    sendPageEvent('zarn:provider-change');
    document.dispatchEvent(new Event('visibilitychange'));
    await settle();
    expect(api.calls).toHaveLength(5);
  });

  it('an answer is kept 60000 ms: a card opened again within that shows it at once without asking', async () => {
    const api = fakeApi({ 'GET /api/providers/profile/12': answers(PROFILE, 'hang') });
    view = await render(<ProfileProviders personId={12} />);
    await settle();
    view.unmount();
    await settle(20_000);
    view = await render(<ProfileProviders personId={12} />);
    expect(view.container.textContent).toContain('Listening on Spotify');
    expect(api.calls).toHaveLength(1);
    view.unmount();
    await settle(41_000);
    view = await render(<ProfileProviders personId={12} />);
    expect(view.container.textContent).toBe('');
    await settle();
    expect(api.calls).toHaveLength(2);
  });

  it('a request is given 12000 ms', async () => {
    const api = fakeApi({ 'GET /api/providers/profile/12': 'hang' });
    view = await render(<ProfileProviders personId={12} />);
    await settle(12_000);
    expect(api.calls[0]?.signal?.aborted).toBe(true);
  });
});

describe('pull-request object', () => {
  it.each([
    ['a text source', { source: 'diff --git a b' }, 'diff --git a b'],
    ['a failure', json({ code: 'not_found' }, 404), 'Source unavailable or access was revoked.'],
  ])('shows %s', async (_name, answer, text) => {
    fakeApi({ 'GET /api/providers/pulls/pr-1': answer });
    view = await render(<PullRequestSource objectId="pr-1" />);
    await settle();
    expect(view.container.textContent).toContain(text);
  });

  it('is refreshed every 60000 ms, and a later failure says so', async () => {
    const api = fakeApi({ 'GET /api/providers/pulls/pr-1': answers({ source: 'one' }, json({}, 403)) });
    view = await render(<PullRequestSource objectId="pr-1" />);
    await settle(59_999);
    expect(view.container.textContent).toBe('one');
    await settle(1);
    expect(api.calls).toHaveLength(2);
    expect(view.container.textContent).toBe('Source unavailable or access was revoked.');
  });
});
