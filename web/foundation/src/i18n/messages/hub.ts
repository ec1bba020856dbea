// Hub texts, kept as (English, Russian) pairs; both tables take them with
// the prefix "xp.".
export const hubPairs = {
  title: ['Zarn hub', 'Хаб Zarn'],
  backToOffice: ['Back to the office', 'Вернуться в офис'],
  unavailable: [
    'Release notes, guides and achievements are not available yet.',
    'Новости выпусков, руководства и достижения пока недоступны.',
  ],
  signInToUse: ['Sign in to see your achievements and collection.', 'Войдите, чтобы увидеть свои достижения и коллекцию.'],
} as const satisfies Record<string, readonly [string, string]>;

type HubKey = `xp.${keyof typeof hubPairs}`;

export function hubTable(language: 0 | 1): Record<HubKey, string> {
  const table: Partial<Record<HubKey, string>> = {};
  for (const key of Object.keys(hubPairs) as (keyof typeof hubPairs)[]) table[`xp.${key}`] = hubPairs[key][language];
  return table as Record<HubKey, string>;
}
