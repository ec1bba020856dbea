// What modules built on top of the session plug into it: data they reload
// when the service says it changed, the chat notice decision, the physical
// whiteboard model and the media rooms. Each page feature declares the
// plug-ins its handlers call (`declare module '../session/features'` in its
// feature.ts); a module provides its part once at start-up, and a part
// nobody provided is simply not done (the store still follows the messages).

export interface SessionFeatures {
  // Desktop host only: the main window is behind other windows.
  desktopBackground?(): boolean;
}

const features: SessionFeatures = {};

export function provideSessionFeatures(part: Partial<SessionFeatures>): void {
  Object.assign(features, part);
}

export function sessionFeatures(): SessionFeatures {
  return features;
}
