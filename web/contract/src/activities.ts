// Activities: game tables, together sessions, event reminders, recording,
// provider notices and the experience flag. The page reloads what changed.
import { finite, literal, object, string, type Infer, type MessageOf } from './decode';
import { integer } from './fields';

export const gameTableMessage = object({
  t: literal('gt'),
  /** Bot person id. */
  id: integer,
});
export type GameTableMessage = Infer<typeof gameTableMessage>;

export const gamesMessage = object({ t: literal('games') });
export type GamesMessage = Infer<typeof gamesMessage>;

export const togetherMessage = object({
  t: literal('tg'),
  /** Change kind, e.g. "music-library". */
  k: string(),
});
export type TogetherMessage = Infer<typeof togetherMessage>;

export const eventReminder = object({
  t: literal('evt'),
  id: integer,
  /** Epoch seconds. */
  at: finite(),
  title: string(),
});
export type EventReminder = Infer<typeof eventReminder>;

export const recordingMessage = object({ t: literal('recording') });
export type RecordingMessage = Infer<typeof recordingMessage>;

export const providerChangedMessage = object({ t: literal('provider_changed') });
export type ProviderChangedMessage = Infer<typeof providerChangedMessage>;

export const experienceMessage = object({ t: literal('experience') });
export type ExperienceMessage = Infer<typeof experienceMessage>;

export const activitiesServerDecoders = {
  gt: gameTableMessage,
  games: gamesMessage,
  tg: togetherMessage,
  evt: eventReminder,
  recording: recordingMessage,
  provider_changed: providerChangedMessage,
  experience: experienceMessage,
};
export type ActivitiesServerMessage = MessageOf<typeof activitiesServerDecoders>;
