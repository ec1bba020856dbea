// The page's translation function, handed in by the caller so this package
// does not depend on the page's localisation module.
export type Translate = (key: string, params?: Readonly<Record<string, string | number>>) => string;
