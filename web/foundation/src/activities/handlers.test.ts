// @vitest-environment happy-dom
// The office session's activities: what it sends and what the messages it receives do.
import { describe, expect, it } from 'vitest';
import { harness } from '../session/testing/harness';
import { itHandles, settle, setUpSessionTests } from '../session/testing/cases';

setUpSessionTests();

describe('OfficeSession handlers', () => {
  it('evt: a reminder toast for 9 s, once across tabs, only with reminders on', async () => {
    const t = harness();
    await t.start();
    const at = Math.round(t.clock.now / 1000) + 5 * 60;
    t.receive({ t: 'evt', id: 3, at, title: 'Standup' });
    t.receive({ t: 'evt', id: 3, at, title: 'Standup' });
    await settle();
    expect(t.store.get().toast).toBe('“Standup” starts in 5 min');
    expect(t.alerts.cues).toEqual(['wave']);
    t.advance(9000);
    expect(t.store.get().toast).toBe('');
    t.store.patch({ settings: { ...t.store.get().settings, calendarReminders: false } });
    t.receive({ t: 'evt', id: 4, at, title: 'Review' });
    await settle();
    expect(t.store.get().toast).toBe('');
  });

  it('evt: a delivery answer that comes after the visit ended shows nothing', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'evt', id: 3, at: Math.round(t.clock.now / 1000) + 60, title: 'Standup' });
    t.session.stop();
    await settle();
    expect(t.store.get().toast).toBe('');
    expect(t.alerts.cues).toEqual([]);
  });

  itHandles([
    {
      name: 'tg reloads the room and fires music-library',
      messages: [
        { t: 'tg', k: 'music-library' },
        { t: 'tg', k: 'poll' },
      ],
      check: (t, events) => {
        expect(t.features.calls.filter((c) => c[0] === 'reloadTogether').map((c) => c[1])).toEqual(['music-library', 'poll']);
        expect(events).toEqual(['zarn:music-library']);
      },
    },
    {
      name: 'gt, games, experience and chatPreferences reload their feature',
      messages: [{ t: 'gt', id: 40 }, { t: 'games' }, { t: 'experience' }, { t: 'chatPreferences' }],
      check: (t) => {
        expect(t.features.calls.slice(-4)).toEqual([['reloadGameTable', 40], ['reloadGames'], ['reloadExperience'], ['reloadChatPolicy']]);
      },
    },
    {
      name: 'recording, provider_changed and desk_check raise their page events',
      messages: [{ t: 'recording' }, { t: 'provider_changed' }, { t: 'desk_check', id: 4, at: true }],
      check: (_t, events) => {
        expect(events).toEqual(['zarn:recording-changed', 'zarn:provider-change', 'zarn:desktop-desk']);
      },
    },
  ]);
});
