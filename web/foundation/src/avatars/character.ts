// A character as the scene renderer plays it: animations with frames per
// facing, cut from one packed texture. The avatar composer makes them from a
// person's look; the renderer only asks for the frame to show now.
import type { Texture } from 'pixi.js';
import type { AvatarRecord } from '@zarn/contract';

/** Facings: 0 front, 1 left, 2 right, 3 back. */
export type CharacterFacing = 0 | 1 | 2 | 3;

export interface Animation {
  readonly fps: number;
  readonly loop: boolean;
  /** Per facing, the frames; each texture's original size is the cell and its trim places the cropped picture in it. */
  readonly frames: readonly (readonly Texture[])[];
  readonly frameTimesMs?: readonly number[];
  readonly durationMs?: number;
}

export interface Character {
  readonly animations: ReadonlyMap<string, Animation>;
  /** Cell size and anchor point (the feet) in picture pixels. */
  readonly cell: readonly [number, number];
  readonly anchor: readonly [number, number];
  /** How wide the character stands on the map, in world pixels. */
  readonly worldWidth: number;
}

/** The composer as the renderer sees it. */
export interface CharacterSource {
  /** The character to draw now for a look; never waits (a fallback figure while the real one loads). */
  characterFor(av: AvatarRecord, gameCharacter: boolean): Character;
  /** The texture for an action at a time (ms since the action started); `frozen` holds the first frame. */
  frameOf(character: Character, action: string, facing: CharacterFacing, timeMs: number, frozen: boolean): Texture;
  /** Whether a one-shot action has finished after `elapsedMs`. */
  oneShotFinished(character: Character, action: string, elapsedMs: number): boolean;
  /** Called (at most once per task) when a look, collection or manifest finished loading, so characters are asked for again. */
  subscribe(callback: () => void): () => void;
  /** Resolves when every constructor look of these descriptions is composed. */
  preload(looks: readonly AvatarRecord[]): Promise<void>;
  /** From the greeting's configuration flag. */
  enableCollections(on: boolean): void;
}
