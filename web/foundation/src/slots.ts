// Places that later parts of the page fill: the entry screen, the office
// session, the account bootstrap and the hub data refresh. Each is provided
// once at start-up by the module that owns it; until then the page shows a
// clear "not available" state instead of pretending.
import type { ComponentType } from 'react';

export interface OfficeSessionHandle {
  stop(): void;
}

// Starts the office session on the stage element; rejects when it fails.
export type OfficeSessionStarter = (stage: HTMLElement) => Promise<OfficeSessionHandle>;

interface Slots {
  entryScreen?: ComponentType;
  officeSession?: OfficeSessionStarter;
  bootstrap?: () => Promise<void>;
  hubRefresh?: () => void;
  signInForm?: ComponentType<{ readonly reason: 'needed' | 'save' }>;
}

const slots: Slots = {};

export function provideEntryScreen(component: ComponentType): void {
  slots.entryScreen = component;
}

export function provideOfficeSession(starter: OfficeSessionStarter): void {
  slots.officeSession = starter;
}

export function provideBootstrap(run: () => Promise<void>): void {
  slots.bootstrap = run;
}

export function provideHubRefresh(run: () => void): void {
  slots.hubRefresh = run;
}

export function provideSignInForm(component: ComponentType<{ readonly reason: 'needed' | 'save' }>): void {
  slots.signInForm = component;
}

export function slot<K extends keyof Slots>(name: K): Slots[K] {
  return slots[name];
}
