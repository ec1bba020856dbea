// What the mini view shows until calls exist: the office's minimap, which
// the scene provides once at start-up (any React node). Without it the
// mini view shows who is in the office.
import type { ReactNode } from 'react';

let miniMap: ReactNode = null;

export function provideMiniMap(node: ReactNode): void {
  miniMap = node;
}

export function providedMiniMap(): ReactNode {
  return miniMap;
}
