// The avatar composer as the scene renderer uses it: PixiJS textures over
// the browser's canvases, fetches and digests.
import { browserOptions } from './browser';
import { AvatarComposer, type ComposerOptions } from './characterSource';
import { pixiKit } from './pixiKit';

export type { Character, Animation, CharacterFacing, CharacterSource } from './character';
export { AvatarComposer, type ComposerOptions } from './characterSource';
export { readCatalogue, thumbnailUrl, type CollectionEntry, type CollectionKind, type CollectionsCatalogue } from './collections';

/** A composer for the renderer; the caller supplies what only the greeting and the sprite packs know (collections catalogue, base version, actor records). */
export function createCharacterSource(options: Partial<ComposerOptions> = {}): AvatarComposer {
  return new AvatarComposer(browserOptions(pixiKit, options));
}
