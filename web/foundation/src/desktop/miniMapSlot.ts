// What the mini view shows until calls exist: the office's minimap, which
// the scene provides once at start-up. It is handed what to show while it
// has no map picture (no renderer, or the office not ready yet); without a
// provider the mini view shows that instead.
import { createElement, type ComponentType, type ReactNode } from 'react';

export type MiniMapComponent = ComponentType<{ readonly fallback: ReactNode }>;

let miniMap: MiniMapComponent | null = null;

export function provideMiniMap(component: MiniMapComponent): void {
  miniMap = component;
}

/** The provided minimap, or `fallback` when none was provided. */
export function miniMapOr(fallback: ReactNode): ReactNode {
  return miniMap ? createElement(miniMap, { fallback }) : fallback;
}
