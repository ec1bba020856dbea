// What the page assembles from its feature list: the office session's
// handlers, methods, greeting parts, listeners and small state, the
// store's feature slices and office reset, the texts and the busy
// conditions. The types below make the compiler refuse a server tag
// without a handler and a declared field without its first value.
import type { ServerTag } from '@zarn/contract';
import { PAGE_FEATURES } from './features';
import type { Pairs } from './i18n/messages/pairs';
import type { PageFeature, SavedRecords, Sender } from './PageFeature';
import type { GreetingPart, HandlerTable, ListenContext, SenderContext, SessionState } from './session/context';
import type { AppState } from './store/appStore';

type Feature = (typeof PAGE_FEATURES)[number];
type Intersection<U> = (U extends unknown ? (part: U) => void : never) extends (all: infer I) => void ? I : never;
type Bound<S> = { readonly [K in keyof S]: S[K] extends (ctx: SenderContext, ...args: infer A) => infer R ? (...args: A) => R : never };

// Every sender of every feature, without its context: the office session's methods.
export type PageSenders = Intersection<Feature extends infer F ? (F extends { senders: infer S } ? Bound<S> : never) : never>;

// The fields every feature adds to the store, with the types of their
// initial values.
export type FeatureSlices = Intersection<
  Feature extends infer F ? (F extends { initialState: (saved: SavedRecords) => infer S } ? S : never) : never
>;

export type FeatureTextKey = Extract<
  keyof Intersection<Feature extends infer F ? (F extends { texts: infer T } ? T : never) : never>,
  string
>;

type FeatureSessionState = Intersection<Feature extends infer F ? (F extends { sessionState: () => infer S } ? S : never) : never>;

type HandledTag = keyof Intersection<Feature extends infer F ? (F extends { handlers: infer H } ? H : never) : never>;
// Compiles only while every server tag but "pong" (the socket answers it)
// has its feature.
export const EVERY_TAG_HANDLED: [Exclude<ServerTag, 'pong' | HandledTag>] extends [never] ? true : never = true;

// One table from the features' parts; a key that two features claim is refused.
export function assemble<T>(what: string, parts: readonly (Readonly<Record<string, T>> | undefined)[]): Readonly<Record<string, T>> {
  const all: Record<string, T> = {};
  for (const part of parts) {
    for (const [key, value] of Object.entries(part ?? {})) {
      if (Object.hasOwn(all, key)) throw new Error(`two page features have the ${what} "${key}"`);
      all[key] = value;
    }
  }
  return all;
}

const features: readonly PageFeature[] = PAGE_FEATURES;

// Server messages by tag; a tag belongs to exactly one feature.
export const PAGE_HANDLERS = assemble(
  'handler for',
  features.map((feature) => feature.handlers),
) as HandlerTable;

export const PAGE_SENDERS = assemble<Sender>(
  'sender',
  features.map((feature) => feature.senders),
);

export const GREETING_PARTS: readonly GreetingPart[] = features.flatMap((feature) => (feature.greeting ? [feature.greeting] : []));

export function featuresInitialState(saved: SavedRecords): FeatureSlices {
  return Object.assign({}, ...features.map((feature) => feature.initialState?.(saved) ?? {})) as FeatureSlices;
}

// Office state that ends with the visit.
export function officeReset(): Partial<AppState> {
  return Object.assign({}, ...features.map((feature) => feature.officeReset?.() ?? {})) as Partial<AppState>;
}

// The session's small state, fresh for a visit.
export function freshSessionState(): SessionState {
  // Typed so that a field a feature declares without a fresh value is refused.
  const fresh: Omit<SessionState, 'hellos'> = Object.assign(
    {},
    ...features.map((feature) => feature.sessionState?.() ?? {}),
  ) as FeatureSessionState;
  return { hellos: 0, ...fresh };
}

export function listenFeatures(ctx: ListenContext): void {
  for (const feature of features) feature.listen?.(ctx);
}

export function stopFeatures(state: SessionState): void {
  for (const feature of features) feature.stop?.(state);
}

// Every feature's texts, (English, Russian) per key.
export const FEATURE_TEXTS: Pairs = assemble(
  'text',
  features.map((feature) => feature.texts),
);

export const BUSY_CONDITIONS = assemble(
  'busy condition',
  features.map((feature) => feature.busyWhen),
);
