// Feature tables kept as (English, Russian) pairs per key, so that a text
// cannot be added to one language and forgotten in the other.
export type Pairs = Readonly<Record<string, readonly [string, string]>>;

export function pairTable<P extends Pairs>(pairs: P, language: 0 | 1): Record<keyof P & string, string> {
  const table: Partial<Record<keyof P & string, string>> = {};
  for (const key of Object.keys(pairs) as (keyof P & string)[]) {
    const pair = pairs[key];
    if (pair) table[key] = pair[language];
  }
  return table as Record<keyof P & string, string>;
}
