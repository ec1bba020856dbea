// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sendPageEvent } from '../events/pageEvents';
import { setLocale } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { storeFromStorage } from '../store/initialState';
import { answers, fakeApi, json } from '../test/fakeApi';
import {
  claimEventDelivery,
  claimEventStart,
  claimReceipts,
  deviceId,
  FallbackDeliveryStore,
  MemoryDeliveryStore,
  newDeviceId,
  type DeliveryStore,
} from './delivery';
import { CalendarReminders, nextPollSeconds } from './reminders';

const CONNECTED = { connections: { google: { available: true, connected: true, reconnect: false, label: 'ann@example.test' } } };

let store: AppStore;

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  setLocale('en');
  store = storeFromStorage();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('delivery records', () => {
  it('a device id is 32 random bytes in base64url without padding, made once per user', async () => {
    expect(newDeviceId((bytes) => bytes.fill(0xfb))).toBe('-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_s');
    const delivery = new MemoryDeliveryStore();
    const first = await deviceId(delivery, 5);
    expect(first).toMatch(/^[A-Za-z0-9_-]{43}$/u);
    expect(await deviceId(delivery, 5)).toBe(first);
    expect(await deviceId(delivery, 6)).not.toBe(first);
  });

  it('a receipt shown by any tab is dropped for 60 s, then may show again', async () => {
    const delivery = new MemoryDeliveryStore();
    expect([...(await claimReceipts(delivery, 5, ['a', 'b'], 1_000))]).toEqual(['a', 'b']);
    expect([...(await claimReceipts(delivery, 5, ['a', 'c'], 30_000))]).toEqual(['c']);
    expect([...(await claimReceipts(delivery, 6, ['a'], 30_000))]).toEqual(['a']);
    expect([...(await claimReceipts(delivery, 5, ['a'], 61_000))]).toEqual(['a']);
  });

  it('an event start is announced once within 30 s', async () => {
    const delivery = new MemoryDeliveryStore();
    expect(await claimEventDelivery(delivery, 5, 'google', 'g1-s', 0)).toBe(true);
    expect(await claimEventDelivery(delivery, 5, 'google', 'g1-s', 29_999)).toBe(false);
    expect(await claimEventDelivery(delivery, 5, 'google', 'g1-s', 30_000)).toBe(true);
  });

  it('a store that fails falls back to this tab', async () => {
    const broken: DeliveryStore = { update: () => Promise.reject(new Error('private mode')) };
    const delivery = new FallbackDeliveryStore(broken);
    const id = await deviceId(delivery, 1);
    expect(await deviceId(delivery, 1)).toBe(id);
  });
});

describe('calendar reminders', () => {
  function start(delivery: DeliveryStore = new MemoryDeliveryStore()) {
    const notify = vi.fn();
    const playSound = vi.fn();
    const reminders = new CalendarReminders({ store, delivery, notify, playSound });
    reminders.start(5);
    return { reminders, notify, playSound, delivery };
  }

  it.each([
    [null, 4],
    [0, 1],
    [30, 30],
    [600, 60],
  ])('next %s polls after %i s', (next, seconds) => {
    expect(nextPollSeconds(next)).toBe(seconds);
  });

  it('polls with the device id, acknowledges the previous answer and shows one toast for all new notices', async () => {
    const api = fakeApi({
      'GET /api/providers': CONNECTED,
      'POST /api/providers/reminders': answers(
        {
          next: 10,
          notices: [
            { receipt: 'g1-b', mirror: false, offset: 300, title: 'Standup', sound: true },
            { receipt: 'g2-s', mirror: false, offset: 0, title: 'Review', sound: false },
          ],
        },
        { next: 20, notices: [] },
      ),
    });
    const { notify, playSound, reminders } = start();
    await vi.advanceTimersByTimeAsync(0);
    const first = api.of('POST /api/providers/reminders')[0]?.body as { device: string; ack: string[] };
    expect(first.device).toMatch(/^[A-Za-z0-9_-]{43}$/u);
    expect(first.ack).toEqual([]);
    expect(store.get().toast).toBe('Google Calendar · starts in five minutes · Standup • Google Calendar · starting now · Review');
    expect(notify.mock.calls).toEqual([
      ['Google Calendar', 'Google Calendar · starts in five minutes · Standup'],
      ['Google Calendar', 'Google Calendar · starting now · Review'],
    ]);
    expect(playSound).toHaveBeenCalledWith(100);

    await vi.advanceTimersByTimeAsync(9_999);
    expect(api.of('POST /api/providers/reminders')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(api.of('POST /api/providers/reminders')[1]?.body).toEqual({ device: first.device, ack: ['g1-b', 'g2-s'] });
    reminders.stop();
  });

  it('an event start announced over the realtime connection and its mirrored notice claim one key', async () => {
    const delivery = new MemoryDeliveryStore();
    const now = Date.now();
    expect(await claimEventStart(delivery, 5, 3, now)).toBe(true);
    expect(await claimEventDelivery(delivery, 5, 'google', 'g3-s', now + 1000)).toBe(false);
    expect(await claimEventDelivery(delivery, 5, 'google', 'g4-s', now + 1000)).toBe(true);
    expect(await claimEventStart(delivery, 5, 4, now + 2000)).toBe(false);
  });

  it('a notice another tab showed within the last minute is dropped; a mirrored one waits for the event rule', async () => {
    const delivery = new MemoryDeliveryStore();
    await claimReceipts(delivery, 5, ['g1-b'], Date.now());
    await claimEventDelivery(delivery, 5, 'google', 'g3-s', Date.now());
    fakeApi({
      'GET /api/providers': CONNECTED,
      'POST /api/providers/reminders': {
        next: 60,
        notices: [
          { receipt: 'g1-b', mirror: false, offset: 300, title: 'Seen elsewhere', sound: true },
          { receipt: 'g3-s', mirror: true, offset: 0, title: 'Mirrored', sound: true },
          { receipt: 'g4-s', mirror: true, offset: 0, title: 'Fresh', sound: false },
        ],
      },
    });
    const { notify, playSound, reminders } = start(delivery);
    await vi.advanceTimersByTimeAsync(0);
    expect(store.get().toast).toBe('Google Calendar · starting now · Fresh');
    expect(notify).toHaveBeenCalledTimes(1);
    expect(playSound).not.toHaveBeenCalled();
    reminders.stop();
  });

  it.each([
    ['sounds off', { sounds: false }, {}],
    [
      'quiet during a call',
      { quietInCall: true },
      { conv: { kind: 'r', area: 'aurora', meeting: false, name: 'Aurora', members: [1], state: 'live', chatKey: 1 } as const },
    ],
  ])('no sound with %s', async (_name, settings, patch) => {
    store.patch({ settings: { ...store.get().settings, ...settings }, ...patch });
    fakeApi({
      'GET /api/providers': CONNECTED,
      'POST /api/providers/reminders': { next: 60, notices: [{ receipt: 'g1-s', mirror: false, offset: 0, title: 'T', sound: true }] },
    });
    const { playSound, reminders } = start();
    await vi.advanceTimersByTimeAsync(0);
    expect(playSound).not.toHaveBeenCalled();
    reminders.stop();
  });

  it.each([
    ['not connected', { connections: { google: { available: true, connected: false, reconnect: false, label: '' } } }],
    ['in need of a new authorisation', { connections: { google: { available: true, connected: true, reconnect: true, label: '' } } }],
    ['the list failing', json({ code: 'guest' }, 403)],
  ])('%s: no polling, the check comes again after 60 s', async (_name, list) => {
    const api = fakeApi({ 'GET /api/providers': answers(list, CONNECTED), 'POST /api/providers/reminders': { next: 60, notices: [] } });
    const { reminders } = start();
    await vi.advanceTimersByTimeAsync(59_999);
    expect(api.of('GET /api/providers')).toHaveLength(1);
    expect(api.of('POST /api/providers/reminders')).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(api.of('GET /api/providers')).toHaveLength(2);
    expect(api.of('POST /api/providers/reminders')).toHaveLength(1);
    reminders.stop();
  });

  it('the check is given 8000 ms', async () => {
    const api = fakeApi({ 'GET /api/providers': answers('hang', CONNECTED), 'POST /api/providers/reminders': { next: 60, notices: [] } });
    const { reminders } = start();
    await vi.advanceTimersByTimeAsync(8_000);
    expect(api.of('GET /api/providers')[0]?.signal?.aborted).toBe(true);
    reminders.stop();
  });

  it.each([
    ['409', json({ code: 'not_connected' }, 409), 60],
    ['no next', { notices: [] }, 4],
    ['a network failure', new TypeError('offline'), 4],
  ])('after %s the next poll waits %i s', async (_name, answer, seconds) => {
    const api = fakeApi({ 'GET /api/providers': CONNECTED, 'POST /api/providers/reminders': answers(answer, { next: 60, notices: [] }) });
    const { reminders } = start();
    await vi.advanceTimersByTimeAsync(seconds * 1000 - 1);
    expect(api.of('POST /api/providers/reminders')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(api.of('POST /api/providers/reminders')).toHaveLength(2);
    reminders.stop();
  });

  it('starts over on "online" and on zarn:provider-change, and stops for good', async () => {
    const api = fakeApi({ 'GET /api/providers': CONNECTED, 'POST /api/providers/reminders': { next: 60, notices: [] } });
    const { reminders } = start();
    await vi.advanceTimersByTimeAsync(0);
    window.dispatchEvent(new Event('online'));
    await vi.advanceTimersByTimeAsync(0);
    sendPageEvent('zarn:provider-change');
    await vi.advanceTimersByTimeAsync(0);
    expect(api.of('GET /api/providers')).toHaveLength(3);
    reminders.stop();
    window.dispatchEvent(new Event('online'));
    await vi.advanceTimersByTimeAsync(120_000);
    expect(api.of('GET /api/providers')).toHaveLength(3);
    expect(api.of('POST /api/providers/reminders')).toHaveLength(3);
  });
});
