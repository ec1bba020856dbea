// What the message handlers and the senders of the features work with: the
// store, the world, the renderer when there is one, the feature plug-ins
// and the session's own small state.
import type { OfficeWorld } from '@zarn/world';
import type { ClientMessage, HelloMessage, ServerMessageOf, ServerTag } from '@zarn/contract';
import type { MessageKey, MessageParams } from '../i18n/keys';
import type { AppState, AppStore } from '../store/appStore';
import type { SessionAlerts } from './alerts';
import type { LocalIds, SeenKeys } from '../chat/chatRecords';
import type { SessionFeatures } from './features';
import type { SessionPage } from './page';
import type { OfficeScene } from './scene';

export type SessionEvent =
  'session_start' | 'session_stop' | 'conversation_join' | 'conversation_leave' | 'status' | 'consent' | 'media_retry';

export interface SessionDiagnostics {
  record(event: SessionEvent, data?: Readonly<Record<string, number>>): void;
}

// Small state that lives for one visit (fresh at every start). Each feature
// adds its own fields (`declare module '../session/context'` in its
// feature.ts) and their fresh values (`sessionState`).
export interface SessionState {
  // Greetings handled since start.
  hellos: number;
}

// What a sender works with. Senders may be called between visits: then
// there is no world and nothing is sent.
export interface SenderContext {
  readonly store: AppStore;
  readonly world: OfficeWorld | null;
  readonly state: SessionState;
  readonly page: SessionPage;
  readonly diagnostics: SessionDiagnostics;
  send(message: ClientMessage): boolean;
  // Epoch milliseconds.
  now(): number;
  // Page hidden, or the desktop window behind others.
  background(): boolean;
  // Whether the visit running now is still the one that was running when
  // this was asked (a timer of an ended visit does nothing).
  stillCurrent(): () => boolean;
  t(key: MessageKey, params?: MessageParams): string;
}

// What a feature's page listeners work with: those of a sender, and a
// listener or a cleanup that ends with the visit.
export interface ListenContext extends SenderContext {
  on(target: SessionPage['win'], type: string, listener: () => void): void;
  cleanup(stop: () => void): void;
}

export interface SessionContext {
  readonly store: AppStore;
  readonly world: OfficeWorld;
  readonly scene: OfficeScene | null;
  readonly features: SessionFeatures;
  readonly alerts: SessionAlerts;
  readonly diagnostics: SessionDiagnostics;
  readonly state: SessionState;
  readonly chatSeen: SeenKeys;
  readonly chatIds: LocalIds;
  readonly page: SessionPage;
  send(message: ClientMessage): boolean;
  slug(): string;
  // Epoch milliseconds.
  now(): number;
  // Page hidden, or the desktop window behind others.
  background(): boolean;
  t(key: MessageKey, params?: MessageParams): string;
  // Runs after `ms` unless the session stopped meanwhile.
  later(ms: number, run: () => void): void;
  hello(message: Received<HelloMessage>): void;
  loadSpaces(): void;
  // A GET under /api/ whose answer applies only to this visit; a failure
  // keeps the previous data.
  load(path: string, apply: (body: Readonly<Record<string, unknown>>) => void): void;
  gate(index: number): void;
  // Whether this tab may announce the start of a calendar event (once per
  // 30 s across the user's tabs, however it arrived), while this visit runs.
  claimEventStart(eventId: number): Promise<boolean>;
}

type KeysOf<M> = M extends unknown ? keyof M : never;

// A message as it arrived: the protocol names its fields, but nothing has
// checked them, so a handler reads each one through the readers of read.ts.
export type Received<M> = { readonly [K in Exclude<KeysOf<M>, 't'>]?: unknown } & { readonly t: string };

export type Handler<T extends ServerTag> = (ctx: SessionContext, message: Received<ServerMessageOf<T>>) => void;
export type HandlerTable = { readonly [T in ServerTag]?: Handler<T> };

// The greeting ("hello") as the features read it: each takes its own part.
export interface Greeting {
  readonly message: Received<HelloMessage>;
  // The service's flags and numbers (`cfg`), {} when missing.
  readonly cfg: Readonly<Record<string, unknown>>;
  // The first greeting of this visit (a reconnect greets again).
  readonly first: boolean;
  // The store before the greeting.
  readonly before: AppState;
  readonly meId: number;
  readonly slug: string;
}

export interface GreetingPart {
  // Its part of the one store patch the greeting makes.
  read?(ctx: SessionContext, greeting: Greeting): Partial<AppState>;
  // After the patch, before the world is greeted.
  greeted?(ctx: SessionContext, greeting: Greeting): void;
  // After the world: what the service may have forgotten across a reconnect.
  resend?(ctx: SessionContext, greeting: Greeting): void;
}
