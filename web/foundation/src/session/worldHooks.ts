// What the office world asks of the session: the messages it sends, what it
// reports to the page (store, toasts, the renderer's bubbles) and what it
// reads about the page and the characters.
import type { WorldEnv, WorldReports, WorldSends } from '@zarn/world';
import type { ClientMessage } from '@zarn/contract';
import type { MessageKey, MessageParams } from '../i18n/keys';
import type { AppStore } from '../store/appStore';
import type { SessionAlerts } from './alerts';
import type { SessionPage } from './page';
import { PLAIN_LOOK, type OfficeScene } from './scene';

export function worldSends(session: { send(message: ClientMessage): boolean; toggleHand(): boolean }): WorldSends {
  return {
    input: (message) => {
      session.send(message);
    },
    goTo: (target) => {
      session.send({ t: 'go', ...target });
    },
    follow: (id) => {
      session.send({ t: 'fol', id });
    },
    interact: (cell) => {
      session.send({ t: 'use', x: cell.x, y: cell.y });
    },
    view: (n) => {
      session.send({ t: 'view', n });
    },
    emote: (n) => {
      session.send({ t: 'emo', n });
    },
    toggleHand: () => {
      session.toggleHand();
    },
    resume: () => {
      session.send({ t: 'sync' });
    },
  };
}

export function worldReports(
  store: AppStore,
  t: (key: MessageKey, params?: MessageParams) => string,
  scene: () => OfficeScene | null,
  knockable: (room: number) => void,
  alerts: SessionAlerts,
): WorldReports {
  return {
    area: (index, area) => {
      store.patch({ currentArea: area?.name ?? '', currentAreaIndex: index });
    },
    running: (on) => {
      store.patch({ running: on });
    },
    nearby: (object) => {
      store.patch({
        nearby: object
          ? { index: object.index, kind: object.prop.t, label: object.prop.label ?? '', x: object.cell.x, y: object.cell.y }
          : null,
      });
    },
    knockable,
    notice: (notice) => {
      if (notice.kind === 'noRoute') store.toast(t('go.noRoute'));
      else if (notice.kind === 'following') store.patch({ following: { id: notice.id, name: notice.name } });
      else store.patch({ following: null });
    },
    openProfile: (id) => {
      store.patch({ profile: id });
    },
    bubble: (id, glyph) => {
      scene()?.bubble(id, glyph);
    },
    applause: () => {
      alerts.applause(store.get());
    },
  };
}

export function worldEnv(store: AppStore, page: SessionPage, scene: () => OfficeScene | null): WorldEnv {
  return {
    reducedMotion: () => page.reducedMotion(),
    economy: () => {
      const { settings, adaptiveProfile } = store.get();
      if (adaptiveProfile?.profile === 'economy') return true;
      return settings.performanceProfile === 'economy' || (settings.performanceProfile === undefined && settings.eco);
    },
    pageVisible: () => page.doc.visibilityState === 'visible',
    applauseSound: () => store.get().settings.applauseSound === true,
    look: (entity) => scene()?.look(entity) ?? PLAIN_LOOK,
    hasSpecial: (entity) => scene()?.hasSpecial(entity) ?? false,
    get seats() {
      return scene()?.seats();
    },
  };
}
