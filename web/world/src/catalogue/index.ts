// Sprite catalogue geometry: pack tables, look-up, placement of pictures,
// tabletops and items, the "low" rule, desk dressing and the painter's hash.
export * from './pack';
export * from './hash';
export * from './corrections';
export * from './catalogue';
export * from './placement';
export * from './surfaces';
export * from './low';
export * from './dressing';
export * from './list';
