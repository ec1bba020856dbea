// The world view of the running visit, for the views beside the canvas (the
// minimap, the debug figures) and the end-to-end test hooks.
import type { WorldView } from './WorldView';

let current: WorldView | null = null;
const listeners = new Set<() => void>();

export function setCurrentView(view: WorldView | null): void {
  current = view;
  for (const listener of listeners) listener();
}

export function currentView(): WorldView | null {
  return current;
}

export function subscribeView(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
