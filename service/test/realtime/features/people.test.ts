// People and presence: status, note, hand, emotes, waves and high fives,
// and a saved profile reaching the offices its person is in.
import { describe, expect, it } from 'vitest';
import type { ServerMessageOf } from '@zarn/contract';
import { demoMap } from '../../../src/maps/demoMap';
import { OPEN_SPACE_SLUG } from '../../../src/spaces/spaces';
import { Client, signUpWithSpace } from '../../testing/helpers';
import { openMap, socketTests, TestSocket, useMap } from '../../testing/realtimeSocket';

const { start, enter, open, pair } = socketTests();

const NEW_LOOK = { sk: 4, lk: [1, 2, 3] };

/** The records of `id` in the `p` messages a socket got after its first `from` messages. */
function recordsOf(socket: TestSocket, id: number, from: number) {
  return socket.messages
    .slice(from)
    .filter((m): m is ServerMessageOf<'p'> => m.t === 'p')
    .flatMap((m) => (m.a ?? []).filter((r) => r.id === id));
}

describe('status, note and hand', () => {
  it('reach everybody as person records; a note is trimmed and at most 60 characters', async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send({ t: 'st', v: 'busy' });
    expect(await bob.socket.next('p')).toMatchObject({ a: [{ id: ann.id, s: 'busy' }] });
    ann.socket.send({ t: 'note', text: 'x'.repeat(61) });
    ann.socket.send({ t: 'note', text: '  Lunch  ' });
    expect(await bob.socket.next('p')).toMatchObject({ a: [{ id: ann.id, m: 'Lunch' }] });
    ann.socket.send({ t: 'hand', b: true });
    expect(await bob.socket.next('p')).toMatchObject({ a: [{ id: ann.id, h: 1 }] });
  });

  it('a note counts graphemes as the page does: sixty joined emoji reach everybody', async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    const coder = '👩🏽‍💻'.repeat(60);
    ann.socket.send({ t: 'note', text: `${coder}👩🏽‍💻` });
    ann.socket.send({ t: 'note', text: 'one\ntwo' });
    ann.socket.send({ t: 'note', text: coder });
    expect(await bob.socket.next('p')).toMatchObject({ a: [{ id: ann.id, m: coder }] });
  });

  it("an invisible person leaves the others' roster and view, and cannot be found or waved at", async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send({ t: 'st', v: 'invisible' });
    expect(await bob.socket.next('p')).toEqual({ t: 'p', d: [ann.id] });
    expect(await bob.socket.next('w', (m) => m.l !== undefined)).toEqual({ t: 'w', l: [ann.id] });
    expect(await ann.socket.next('p', (m) => m.a?.[0]?.id === ann.id)).toMatchObject({ a: [{ id: ann.id, s: 'invisible' }] });
    bob.socket.send({ t: 'loc', id: ann.id });
    expect(await bob.socket.next('loc')).toEqual({ t: 'loc', ok: false });
    bob.socket.send({ t: 'wave', id: ann.id });
    expect(await bob.socket.next('wvr')).toEqual({ t: 'wvr', id: ann.id, st: 'offline' });
    ann.socket.send({ t: 'st', v: 'available' });
    expect(await bob.socket.next('p')).toMatchObject({ a: [{ id: ann.id, s: 'available' }] });
    await bob.socket.next('w', (m) => (m.m ?? []).some((e) => e[0] === ann.id));
    bob.socket.send({ t: 'loc', id: ann.id });
    expect(await bob.socket.next('loc')).toEqual({ t: 'loc', ok: true, x: ann.hello.cfg.x, y: ann.hello.cfg.y });
  });
});

describe('status across reconnects', () => {
  it('an invisible person who reconnects stays invisible: no roster entry, no avatar for the others', async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send({ t: 'st', v: 'invisible' });
    expect(await bob.socket.next('p')).toEqual({ t: 'p', d: [ann.id] });
    await bob.socket.next('w', (m) => (m.l ?? []).includes(ann.id));
    ann.socket.close();
    await ann.socket.closed;
    const again = await open(port, { client: ann.client, id: ann.id });
    expect(again.hello.status).toBe('invisible');
    expect(again.hello.roster).toContainEqual(expect.objectContaining({ id: ann.id, s: 'invisible' }));
    // Several ticks later Bob has heard nothing of Ann.
    await new Promise((resolve) => setTimeout(resolve, 300));
    await bob.socket.settle(1);
    const told = bob.socket.messages.slice(bob.socket.messages.findIndex((m) => m.t === 'p' && (m.d ?? []).includes(ann.id)) + 1);
    expect(
      told.filter(
        (m) => (m.t === 'p' && (m.a ?? []).some((r) => r.id === ann.id)) || (m.t === 'w' && (m.m ?? []).some((e) => e[0] === ann.id)),
      ),
    ).toEqual([]);
  });
});

describe('gestures', () => {
  it.each([
    ['available', 'ok'],
    ['busy', 'busy'],
    ['away', 'away'],
    ['invisible', 'offline'],
  ] as const)('a wave at someone %s answers "%s"; only an available person gets the wave', async (status, answer) => {
    const { port, service } = await start();
    useMap(service.db, openMap(40, 10));
    const { ann, bob } = await pair(port);
    if (status !== 'available') {
      bob.socket.send({ t: 'st', v: status });
      await ann.socket.next('p');
    }
    ann.socket.send({ t: 'wave', id: bob.id });
    expect(await ann.socket.next('wvr')).toEqual({ t: 'wvr', id: bob.id, st: answer });
    await bob.socket.settle(1);
    expect(bob.socket.all('wv')).toEqual(answer === 'ok' ? [{ t: 'wv', from: ann.id, n: 'Ann' }] : []);
  });

  it('a wave at nobody here answers "offline"', async () => {
    const { port } = await start();
    const ann = await enter(port, 'Ann');
    ann.socket.send({ t: 'wave', id: 424242 });
    expect(await ann.socket.next('wvr')).toEqual({ t: 'wvr', id: 424242, st: 'offline' });
  });

  it('an emote goes to those who see the person, not back to them', async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send({ t: 'emo', n: 3 });
    expect(await bob.socket.next('e')).toEqual({ t: 'e', id: ann.id, v: 3 });
    await ann.socket.settle(1);
    expect(ann.socket.all('e')).toEqual([]);
  });

  it.each([
    ['both play the wave emote', { t: 'emo', n: 1 }],
    ['both wave at each other', null],
  ])('two people close together high-five when %s', async (_what, gesture) => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send(gesture ?? { t: 'wave', id: bob.id });
    if (gesture) await bob.socket.next('e');
    else await bob.socket.next('wv');
    bob.socket.send(gesture ?? { t: 'wave', id: ann.id });
    const seen = [await ann.socket.next('hf'), await bob.socket.next('hf')];
    for (const hf of seen) {
      expect([hf.a.id, hf.b.id].sort()).toEqual([ann.id, bob.id].sort());
      // They stand on the same spot, the entrance's centre: they step apart
      // to either side of it and face each other.
      const { spawn } = demoMap();
      const [x, y] = [spawn.x * 16 + 8, spawn.y * 16 + 8];
      expect(hf.a).toMatchObject({ id: bob.id, x, y, tx: x - 6, ty: y, dir: 2 });
      expect(hf.b).toMatchObject({ id: ann.id, x, y, tx: x + 6, ty: y, dir: 1 });
      expect(hf).toMatchObject({ fx: x, fy: y - 14 });
    }
  });
});

describe('a saved profile', () => {
  it.each([
    ['available', 'everyone else', true],
    ['busy', 'everyone else', true],
    ['invisible', 'no one else', false],
  ] as const)('of someone %s reaches their own page and %s in the office', async (status, _whoElse, othersSee) => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    if (status !== 'available') {
      ann.socket.send({ t: 'st', v: status });
      await ann.socket.next('p', (m) => m.a?.[0]?.s === status);
    }
    await Promise.all([ann.socket.settle(1), bob.socket.settle(1)]);
    const [annFrom, bobFrom] = [ann.socket.messages.length, bob.socket.messages.length];
    const saved = await ann.client.call('PUT', '/api/profile', { name: ' Annabel ', avatar: NEW_LOOK });
    expect(saved.status).toBe(204);
    await Promise.all([ann.socket.settle(2), bob.socket.settle(2)]);
    const record = { id: ann.id, n: 'Annabel', s: status, av: NEW_LOOK, r: 'member' };
    expect(recordsOf(ann.socket, ann.id, annFrom)).toEqual([record]);
    expect(recordsOf(bob.socket, ann.id, bobFrom)).toEqual(othersSee ? [record] : []);
    // Nothing else about Ann went out, and the sockets are the same ones.
    expect(bob.socket.messages.slice(bobFrom).filter((m) => m.t === 'p')).toHaveLength(othersSee ? 1 : 0);
    expect(ann.socket.ws.readyState).toBe(ann.socket.ws.OPEN);
  });

  it('reaches every office its person has open, and the others in each', async () => {
    const { port } = await start();
    const annClient = new Client(port);
    const { id: annId, slug } = await signUpWithSpace(annClient, 'ann@example.test', 'Ann', 'Team');
    expect((await annClient.post(`/api/spaces/${OPEN_SPACE_SLUG}/join`)).status).toBe(200);
    const ann = { client: annClient, id: annId };
    const inTeam = await open(port, ann, `space=${slug}`);
    const inOpen = await open(port, ann);
    const bob = await enter(port, 'Bob');
    await inOpen.socket.next('p', (m) => m.a?.[0]?.id === bob.id);
    const from = [inTeam, inOpen, bob].map((s) => s.socket.messages.length);
    expect((await annClient.call('PUT', '/api/profile', { name: 'Annabel', avatar: NEW_LOOK })).status).toBe(204);
    await Promise.all([inTeam, inOpen, bob].map((s) => s.socket.settle(1)));
    [inTeam, inOpen, bob].forEach((s, i) => {
      expect(recordsOf(s.socket, annId, from[i] ?? 0)).toMatchObject([{ id: annId, n: 'Annabel', av: NEW_LOOK }]);
    });
    // Each office keeps its own role for her.
    expect(recordsOf(inTeam.socket, annId, from[0] ?? 0)[0]?.r).toBe('admin');
    expect(recordsOf(inOpen.socket, annId, from[1] ?? 0)[0]?.r).toBe('member');
  });

  it('is what a newcomer and a wave see next, without the saver reconnecting', async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    await ann.client.call('PUT', '/api/profile', { name: 'Annabel', avatar: NEW_LOOK });
    const cyd = await enter(port, 'Cyd');
    expect(cyd.hello.roster).toContainEqual(expect.objectContaining({ id: ann.id, n: 'Annabel', av: NEW_LOOK }));
    ann.socket.send({ t: 'wave', id: bob.id });
    expect(await bob.socket.next('wv')).toEqual({ t: 'wv', from: ann.id, n: 'Annabel' });
  });

  it.each([
    ['a name with a line break', { name: 'Ann\nabel', avatar: NEW_LOOK }],
    ['no look', { name: 'Annabel' }],
    ['a look that is not an object', { name: 'Annabel', avatar: 'frog' }],
    ['a body that is not JSON', '{"name":'],
  ])('refused for %s, sends nothing', async (_what, body) => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    await Promise.all([ann.socket.settle(1), bob.socket.settle(1)]);
    const [annFrom, bobFrom] = [ann.socket.messages.length, bob.socket.messages.length];
    expect((await ann.client.call('PUT', '/api/profile', body)).status).toBe(400);
    await Promise.all([ann.socket.settle(2), bob.socket.settle(2)]);
    expect(recordsOf(ann.socket, ann.id, annFrom)).toEqual([]);
    expect(recordsOf(bob.socket, ann.id, bobFrom)).toEqual([]);
  });
});
