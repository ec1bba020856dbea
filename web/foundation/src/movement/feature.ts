// Movement: walking, following, leading, locating and the way home.
import type { PageFeature } from '../PageFeature';
import type { NearbyObject, PersonRef } from './state';
import { movementHandlers } from './handlers';
import { movementSenders } from './senders';
import { movementTexts } from './texts';

declare module '../store/appState' {
  interface AppState {
    // The area the member is in ('' and -1 outside any).
    readonly currentArea: string;
    readonly currentAreaIndex: number;
    readonly floor: number;
    readonly running: boolean;
    readonly following: PersonRef | null;
    // Someone asks to lead the member.
    readonly leadRequest: PersonRef | null;
    // The object next to the member.
    readonly nearby: NearbyObject | null;
  }
}

export const movementFeature = {
  name: 'movement',
  texts: movementTexts,
  initialState: () => ({
    currentArea: '',
    currentAreaIndex: -1,
    floor: 0,
    running: false,
    following: null,
    leadRequest: null,
    nearby: null,
  }),
  handlers: movementHandlers,
  senders: movementSenders,
  // The world pauses while the page is hidden and catches up when shown.
  listen: (ctx) => {
    ctx.on(ctx.page.doc, 'visibilitychange', () => {
      if (ctx.page.doc.visibilityState === 'visible') ctx.world?.pageShown();
      else ctx.world?.pageHidden();
    });
  },
  officeReset: () => ({ leadRequest: null, following: null, nearby: null, currentArea: '', currentAreaIndex: -1, running: false }),
} satisfies PageFeature;
