// The seam between the office session and the scene renderer (`WorldView`):
// what the session asks of the renderer and what the renderer reports back.
// The renderer module provides its factory once at start-up. Until a
// renderer is provided the office runs without pixels: there is no map
// picture to bake and no character to compose, so the handshake does not
// wait for them (see `OfficeSession`).
import type { CharacterLook, Entity, MapRecord, OfficeWorld, SeatGeometry } from '@zarn/world';
import type { PersonRecord } from '@zarn/contract';
import type { RenderStats } from '../diagnostics';

export interface SceneHooks {
  // A map install finished; `ready`: the sprite pack was loaded. Reported
  // for every install, also when the map did not change.
  onBaked(ready: boolean): void;
}

export interface OfficeScene {
  // Installs a map (from "hello" and "map"); reports through onBaked.
  setMap(map: MapRecord, deny: readonly number[]): void;
  // Resolves once the characters of these people and the own collection
  // outfit are loaded. The session waits at most 2500 ms for it.
  prepareCharacters(people: readonly PersonRecord[], ownOutfit: string): Promise<void>;
  // What a person's character can play, and whether its outfit has a special move.
  look(entity: Entity): CharacterLook;
  hasSpecial(entity: Entity): boolean;
  // Seat records of the sprite catalogue, once loaded.
  seats(): SeatGeometry | undefined;
  // A 5-second pulsing marker at a world point ("loc").
  showLocation(x: number, y: number): void;
  // An emote glyph over a person; null removes it.
  bubble(id: number, glyph: string | null): void;
  // People in the current conversation (name tags, rings).
  setInConversation(ids: readonly number[]): void;
  readonly stats: RenderStats;
  destroy(): void;
}

export type SceneFactory = (stage: HTMLElement, world: OfficeWorld, hooks: SceneHooks) => Promise<OfficeScene>;

let factory: SceneFactory | undefined;

export function provideOfficeScene(make: SceneFactory): void {
  factory = make;
}

export function sceneFactory(): SceneFactory | undefined {
  return factory;
}

// Without a renderer a character can play nothing beyond the basics.
export const PLAIN_LOOK: CharacterLook = {
  has: () => false,
  duration: () => 0,
};
