// Runs the calendar reminders while the office is shown and ready, for a
// member who is not a guest.
import { useEffect } from 'react';
import { playCue } from '../sound/cueTones';
import { showSystemNotification } from '../sound/systemNotification';
import { appStore, useStore } from '../store';
import { browserDeliveryStore } from './delivery';
import { CalendarReminders, quietRuleHolds } from './reminders';

const delivery = browserDeliveryStore();

export function ReminderHost() {
  const active = useStore(
    (state) => state.phase === 'play' && state.ready && state.kind !== 'guest' && state.role !== 'guest' && state.meId > 0,
  );
  const userId = useStore((state) => state.meId);
  useEffect(() => {
    if (!active) return undefined;
    const reminders = new CalendarReminders({
      store: appStore,
      delivery,
      notify: (title, body) => {
        const state = appStore.get();
        showSystemNotification(state, quietRuleHolds(state), title, body);
      },
      playSound: (volume) => {
        playCue('wave', volume);
      },
    });
    reminders.start(userId);
    return () => {
      reminders.stop();
    };
  }, [active, userId]);
  return null;
}
