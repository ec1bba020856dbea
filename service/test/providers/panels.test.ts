import { afterEach, describe, expect, it } from 'vitest';
import { GRANT_TTL_MS } from '../../src/providers/catalogue';
import { PROFILE_PULLS_MAX } from '../../src/providers/panels';
import {
  Client,
  FakeClock,
  PASSWORD,
  raw,
  signUp,
  signUpWithSpace,
  startTestService,
  type Json,
  type TestService,
  type TestServiceOptions,
} from '../testing/helpers';

let service: TestService;
afterEach(() => service.stop());

// Connects a provider the way the page and the consent page do.
async function connect(client: Client, provider: string): Promise<void> {
  const started = await client.post(`/api/providers/${provider}/start`, {});
  const url = new URL(started.body['authorizeURL'] as string);
  const form = new URLSearchParams({ state: url.searchParams.get('state') ?? '', decision: 'allow', account: 'bob-online' }).toString();
  const port = client.port;
  expect(
    (
      await raw(port, 'POST', url.pathname, form, {
        'Content-Type': 'application/x-www-form-urlencoded',
        Host: `127.0.0.1:${String(port)}`,
      })
    ).status,
  ).toBe(200);
  const receipt = started.body['receipt'] as string;
  expect((await client.post(`/api/providers/${provider}/finish`, { receipt, confirm: true })).body).toMatchObject({ stage: 'connected' });
}

const share = (client: Client, provider: string, value: boolean) =>
  client.call('PATCH', `/api/providers/${provider}`, { key: 'share', value });

const TRACK = { id: '4uLU6hMCjMI75M1A2tKUQC', name: 'Never Gonna Give You Up', artists: ['Rick Astley'] };
const TRACK_ANSWER = { id: TRACK.id, name: TRACK.name, artists: [{ name: 'Rick Astley' }] };

// Ann administers Team, Bob is a member who listens and codes, Gus is a guest
// of Team, and Cyd shares nothing with them.
async function team(options: TestServiceOptions = {}) {
  service = await startTestService(options);
  const port = service.running.port;
  const ann = new Client(port);
  const { slug } = await signUpWithSpace(ann, 'ann@example.test', 'Ann', 'Team');
  const here = { 'X-Space': slug };
  const link = async (role: string) => {
    const res = await ann.post('/api/invites', { role, maxUses: 1, hours: 24 }, here);
    return new URL(res.body['path'] as string, 'http://x').searchParams.get('invite');
  };
  const bob = new Client(port);
  const bobId = await signUp(bob, 'bob@example.test', 'Bob');
  await bob.post('/api/join', { invite: await link('member') });
  const gus = new Client(port);
  await gus.post('/api/join', { invite: await link('guest'), name: 'Gus', avatar: {} });
  const cyd = new Client(port);
  await signUp(cyd, 'cyd@example.test', 'Cyd');
  const profileOfBob = (client: Client) => client.get(`/api/providers/profile/${String(bobId)}`, here);
  return { port, ann, bob, bobId, gus, cyd, here, profileOfBob };
}

describe('provider panels on a profile card', () => {
  it('shows the track and open pull requests only while connected and shared', async () => {
    const { ann, bob, profileOfBob } = await team();
    expect((await bob.call('PUT', '/dev/providers/spotify/track', TRACK)).body).toEqual({ track: TRACK_ANSWER });
    expect(
      (await bob.post('/dev/providers/github/pulls', { repository: 'zarn-team/office', number: 12, title: 'Knock on locked rooms' }))
        .status,
    ).toBe(201);
    expect(
      (await bob.post('/dev/providers/github/pulls', { repository: 'zarn-team/web.site', number: 3, title: 'Pricing page' })).status,
    ).toBe(201);

    // Not connected yet: nothing to show.
    expect(await profileOfBob(ann)).toMatchObject({ status: 200, body: { track: null, pulls: [] } });
    await connect(bob, 'spotify');
    await connect(bob, 'github');
    // Connected, but sharing is opt-in.
    expect((await profileOfBob(ann)).body).toEqual({ track: null, pulls: [] });

    await share(bob, 'spotify', true);
    await share(bob, 'github', true);
    expect((await profileOfBob(ann)).body).toEqual({
      track: TRACK_ANSWER,
      pulls: [
        { number: 3, title: 'Pricing page', html_url: 'https://github.com/zarn-team/web.site/pull/3' },
        { number: 12, title: 'Knock on locked rooms', html_url: 'https://github.com/zarn-team/office/pull/12' },
      ],
    });

    // Stopping sharing one of them hides that one only.
    await share(bob, 'spotify', false);
    expect((await profileOfBob(ann)).body).toMatchObject({ track: null, pulls: [{ number: 3 }, { number: 12 }] });
    // Disconnecting hides the other.
    expect((await bob.call('DELETE', '/api/providers/github')).status).toBe(200);
    expect((await profileOfBob(ann)).body).toEqual({ track: null, pulls: [] });
  });

  it('follows what the simulated providers report: a new track, a retitled or closed pull request', async () => {
    const { ann, bob, profileOfBob } = await team();
    await connect(bob, 'spotify');
    await connect(bob, 'github');
    await share(bob, 'spotify', true);
    await share(bob, 'github', true);
    const opened = await bob.post('/dev/providers/github/pulls', { repository: 'zarn-team/office', number: 12, title: 'Knock' });
    await bob.post('/dev/providers/github/pulls', { repository: 'zarn-team/office', number: 13, title: 'Wave' });
    const retitled = await bob.post('/dev/providers/github/pulls', {
      repository: 'zarn-team/office',
      number: 12,
      title: 'Knock on locked rooms',
    });
    expect(retitled).toMatchObject({ status: 200, body: { id: opened.body['id'], number: 12, title: 'Knock on locked rooms' } });
    // The most recently updated comes first.
    expect(((await profileOfBob(ann)).body['pulls'] as Json[]).map((pull) => pull['title'])).toEqual(['Knock on locked rooms', 'Wave']);

    expect((await bob.call('DELETE', `/dev/providers/github/pulls/${String(opened.body['id'])}`)).status).toBe(204);
    expect(await bob.call('DELETE', `/dev/providers/github/pulls/${String(opened.body['id'])}`)).toMatchObject({
      status: 404,
      body: { code: 'pull' },
    });
    expect(((await profileOfBob(ann)).body['pulls'] as Json[]).map((pull) => pull['number'])).toEqual([13]);

    await bob.call('PUT', '/dev/providers/spotify/track', TRACK);
    await bob.call('PUT', '/dev/providers/spotify/track', { id: 'abc123', name: 'Take On Me', artists: ['a-ha', ' Morten Harket '] });
    expect((await profileOfBob(ann)).body['track']).toEqual({
      id: 'abc123',
      name: 'Take On Me',
      artists: [{ name: 'a-ha' }, { name: 'Morten Harket' }],
    });
    expect((await bob.call('DELETE', '/dev/providers/spotify/track')).status).toBe(204);
    expect((await bob.get('/dev/providers/spotify/track')).body).toEqual({ track: null });
    expect((await profileOfBob(ann)).body['track']).toBeNull();
  });

  it(`lists at most ${String(PROFILE_PULLS_MAX)} pull requests, the newest first`, async () => {
    const clock = new FakeClock();
    const { ann, bob, profileOfBob } = await team({ clock });
    await connect(bob, 'github');
    await share(bob, 'github', true);
    for (let number = 1; number <= PROFILE_PULLS_MAX + 2; number++) {
      await bob.post('/dev/providers/github/pulls', { repository: 'zarn-team/office', number, title: `Change ${String(number)}` });
      clock.advance(1000);
    }
    const numbers = ((await profileOfBob(ann)).body['pulls'] as Json[]).map((pull) => pull['number']);
    expect(numbers).toEqual(Array.from({ length: PROFILE_PULLS_MAX }, (_, i) => PROFILE_PULLS_MAX + 2 - i));
    // The developer's own list has them all.
    expect(((await bob.get('/dev/providers/github/pulls')).body['pulls'] as Json[]).length).toBe(PROFILE_PULLS_MAX + 2);
  });

  it('hides what is shared once the grant runs out', async () => {
    const clock = new FakeClock();
    const { ann, bob, profileOfBob } = await team({ clock });
    await connect(bob, 'spotify');
    await share(bob, 'spotify', true);
    await bob.call('PUT', '/dev/providers/spotify/track', TRACK);
    expect((await profileOfBob(ann)).body['track']).toEqual(TRACK_ANSWER);
    clock.advance(GRANT_TTL_MS);
    // The sessions have run out by now too.
    await ann.post('/api/auth/login', { email: 'ann@example.test', password: PASSWORD });
    expect((await profileOfBob(ann)).body).toEqual({ track: null, pulls: [] });
  });

  it('is seen by whoever may open the profile (guests too, and oneself), and "not found" for anyone else', async () => {
    const { port, bob, bobId, gus, cyd, profileOfBob } = await team();
    await connect(bob, 'spotify');
    await share(bob, 'spotify', true);
    await bob.call('PUT', '/dev/providers/spotify/track', TRACK);
    expect((await profileOfBob(gus)).body['track']).toEqual(TRACK_ANSWER);
    expect((await profileOfBob(bob)).body['track']).toEqual(TRACK_ANSWER);
    expect(await profileOfBob(cyd)).toMatchObject({ status: 404, body: { code: 'not_found' } });
    expect(await cyd.get('/api/providers/profile/999999')).toMatchObject({ status: 404, body: { code: 'not_found' } });
    expect(await cyd.get('/api/providers/profile/0')).toMatchObject({ status: 400, body: { code: 'id' } });
    expect(await new Client(port).get(`/api/providers/profile/${String(bobId)}`)).toMatchObject({ status: 401, body: { code: 'auth' } });
  });

  it('someone with a friendship or a request, outside every shared space, sees it too', async () => {
    const { bob, bobId, cyd } = await team();
    await connect(bob, 'spotify');
    await share(bob, 'spotify', true);
    await bob.call('PUT', '/dev/providers/spotify/track', TRACK);
    const cydId = (await cyd.get('/api/me')).body['id'] as number;
    // A request from a time they shared a space.
    service.db.prepare('INSERT INTO friendships (from_id, to_id, created_at) VALUES (?, ?, 0)').run(bobId, cydId);
    expect((await cyd.get(`/api/providers/profile/${String(bobId)}`)).body['track']).toEqual(TRACK_ANSWER);
  });

  it('outside development mode nothing can be connected, so cards show nothing', async () => {
    service = await startTestService({ dev: false, openJoin: true });
    const client = new Client(service.running.port);
    const id = (await client.post('/api/join', { name: 'Quick', avatar: {} })).body['id'] as number;
    expect((await client.get(`/api/providers/profile/${String(id)}`)).body).toEqual({ track: null, pulls: [] });
    expect((await client.call('PUT', '/dev/providers/spotify/track', TRACK)).status).toBe(404);
    expect((await client.post('/dev/providers/github/pulls', { repository: 'a/b', number: 1, title: 'x' })).status).toBe(404);
  });
});

describe('the simulated Spotify and GitHub', () => {
  it.each([
    ['a track id that is not base-62', 'PUT', '/dev/providers/spotify/track', { ...TRACK, id: 'spotify:track:1' }, 'id'],
    ['a track without a name', 'PUT', '/dev/providers/spotify/track', { ...TRACK, name: '  ' }, 'name'],
    ['a track without artists', 'PUT', '/dev/providers/spotify/track', { ...TRACK, artists: [] }, 'artists'],
    ['an artist that is not a name', 'PUT', '/dev/providers/spotify/track', { ...TRACK, artists: [7] }, 'artists'],
    ['a track with other fields', 'PUT', '/dev/providers/spotify/track', { ...TRACK, album: 'x' }, 'field'],
    ['a repository that climbs out', 'POST', '/dev/providers/github/pulls', { repository: 'zarn/..', number: 1, title: 'x' }, 'repository'],
    ['a repository without an owner', 'POST', '/dev/providers/github/pulls', { repository: 'office', number: 1, title: 'x' }, 'repository'],
    [
      'a repository naming another host',
      'POST',
      '/dev/providers/github/pulls',
      { repository: 'evil.test/x', number: 1, title: 'x' },
      'repository',
    ],
    ['a pull request number 0', 'POST', '/dev/providers/github/pulls', { repository: 'a/b', number: 0, title: 'x' }, 'number'],
    ['a pull request without a title', 'POST', '/dev/providers/github/pulls', { repository: 'a/b', number: 1 }, 'title'],
    ['closing a malformed pull request id', 'DELETE', '/dev/providers/github/pulls/x', undefined, 'id'],
  ])('refuses %s', async (_what, method, path, body, code) => {
    const { bob } = await team();
    expect(await bob.call(method, path, body)).toMatchObject({ status: 400, body: { code } });
  });

  it("keeps each person's data to themselves, and answers only this machine", async () => {
    const { port, ann, bob } = await team();
    const opened = await bob.post('/dev/providers/github/pulls', { repository: 'a/b', number: 1, title: 'Mine' });
    expect(await ann.call('DELETE', `/dev/providers/github/pulls/${String(opened.body['id'])}`)).toMatchObject({
      status: 404,
      body: { code: 'pull' },
    });
    expect((await ann.get('/dev/providers/github/pulls')).body).toEqual({ pulls: [] });
    expect((await bob.get('/dev/providers/github/pulls')).body).toEqual({
      pulls: [{ id: opened.body['id'], repository: 'a/b', number: 1, title: 'Mine', html_url: 'https://github.com/a/b/pull/1' }],
    });
    expect(await bob.call('PUT', '/dev/providers/spotify/track', TRACK, { Host: 'rebound.test' })).toMatchObject({
      status: 403,
      body: { code: 'origin' },
    });
    expect(await new Client(port).get('/dev/providers/spotify/track')).toMatchObject({ status: 401, body: { code: 'auth' } });
  });
});
