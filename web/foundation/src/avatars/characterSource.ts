// The avatar composer: turns a person's look into the character to draw
// now, trying collection outfits, the layered constructor, supplied outfit
// sheets and the procedural figures in that order. Everything slow (the
// manifest, part pictures, sheets) loads in the background; subscribers hear
// once per task that asking again may give a better character.
import type { Texture } from 'pixi.js';
import type { AvatarRecord } from '@zarn/contract';
import { frameIndex, framesFor, oneShotFinished } from './animation';
import type { Character, CharacterFacing, CharacterSource } from './character';
import { CollectionLoader, type CollectionDeps, type CollectionKind, type CollectionsCatalogue } from './collections';
import { composeLook } from './compose';
import { gridCharacter } from './gridCharacter';
import { lookKey, normaliseLook } from './look';
import { DETAILED_CONSTRUCTOR, manifestLoader, type AvatarManifest } from './manifest';
import { packedCharacter, packSheet, type PackedCharacter, type PackedPixels } from './pack';
import { context2d, type Box, type CanvasFactory, type PaintCanvas, type Picture, type TextureKit } from './paint';
import { basicLook, suppliedOutfit } from './palettes';
import { drawPixelFigure, PIXEL_LAYOUT } from './pixelFigure';
import { readActions, sheetCharacter } from './sheetCharacter';
import { drawSmoothFigure, SMOOTH_LAYOUT } from './smoothFigure';

export interface ComposerOptions {
  readonly createCanvas: CanvasFactory;
  readonly kit: TextureKit;
  readonly fetchJson: (url: string) => Promise<unknown>;
  /** Shares one manifest load between composers (default: a load of its own through `fetchJson`). */
  readonly loadManifest?: () => Promise<AvatarManifest | null>;
  /** A picture by address; null when it cannot be had. */
  readonly picture: (url: string) => Promise<Picture | null>;
  readonly collections: CollectionsCatalogue;
  readonly collectionDeps: Omit<CollectionDeps, 'kit' | 'changed'>;
  /** Whether characters use the studio look (every theme but "classic"). */
  readonly studioLook: () => boolean;
  /** The base sprite pack's version, for supplied outfit sheets. */
  readonly baseVersion: string;
  /** The base pack's record of an animated character (`human_<outfit>`): its action table. */
  readonly actor: (name: string) => unknown;
  /** Runs a callback after the current task. */
  readonly defer: (callback: () => void) => void;
  /** Yields to the page between the layers of a composition (none: compose in one go). */
  readonly pause?: () => Promise<void>;
  /** Composes and packs a look elsewhere (the page's workers); null when it cannot, and the look is composed here. */
  readonly offThread?: (manifest: AvatarManifest, slots: readonly number[]) => Promise<PackedPixels<Picture> | null>;
}

const SUPPLIED_CELL = [144, 208] as const;
const SUPPLIED_ANCHOR = [72, 192] as const;

type Pending<T> = { readonly state: 'loading' } | { readonly state: 'failed' } | { readonly state: 'ready'; readonly value: T };

const WARDROBE_ZOOM = 4.7;

const EMPTY_CHARACTER: Character = { animations: new Map(), cell: [1, 1], anchor: [0, 0], worldWidth: 0 };

export class AvatarComposer implements CharacterSource {
  readonly collections: CollectionLoader;
  private readonly loadManifest: () => Promise<AvatarManifest | null>;
  private loadedManifest: AvatarManifest | null | undefined;
  private readonly composed = new Map<string, Pending<PackedCharacter>>();
  private readonly composing = new Map<string, Promise<void>>();
  private readonly supplied = new Map<string, Pending<Character>>();
  private readonly figures = new Map<string, Character>();
  private readonly pictures = new Map<string, Promise<Picture | null>>();
  private readonly listeners = new Set<() => void>();
  private notifying = false;

  constructor(private readonly options: ComposerOptions) {
    this.collections = new CollectionLoader(options.collections, {
      ...options.collectionDeps,
      kit: options.kit,
      changed: () => {
        this.changed();
      },
    });
    this.loadManifest = options.loadManifest ?? manifestLoader(options.fetchJson);
  }

  characterFor(av: AvatarRecord, gameCharacter: boolean): Character {
    if (av.co !== undefined && av.co !== '') {
      const outfit = this.collections.character('outfit', av.co, gameCharacter);
      if (outfit !== null) return outfit;
      const waiting = this.collections.exists('outfit', av.co, gameCharacter) && this.collections.state('outfit', av.co) !== 'failed';
      return waiting ? EMPTY_CHARACTER : this.pixelFigure(av);
    }
    if (!this.options.studioLook()) return this.pixelFigure(av);
    if (av.lk !== undefined && av.lk.length > 0) {
      const look = this.composed.get(lookKey(av.lk));
      if (look?.state === 'ready') return look.value.character;
      void this.composeCharacter(av.lk);
    }
    const outfit = suppliedOutfit(av.os);
    const sheet = this.suppliedSheet(outfit);
    if (sheet.state === 'ready') return sheet.value;
    return this.smoothFigure(av, sheet.state, outfit);
  }

  frameOf(character: Character, action: string, facing: CharacterFacing, timeMs: number, frozen: boolean): Texture {
    const found = framesFor(character, action, facing);
    if (found === null) return this.options.kit.empty;
    return found.frames[frameIndex(found.animation, found.frames.length, timeMs, frozen)] ?? this.options.kit.empty;
  }

  oneShotFinished(character: Character, action: string, elapsedMs: number): boolean {
    return oneShotFinished(character, action, elapsedMs);
  }

  subscribe(callback: () => void): () => void {
    this.listeners.add(callback);
    return () => {
      this.listeners.delete(callback);
    };
  }

  async preload(looks: readonly AvatarRecord[]): Promise<void> {
    if (!this.options.studioLook()) return;
    await Promise.all(looks.flatMap((av) => (av.lk !== undefined && av.lk.length > 0 ? [this.composeCharacter(av.lk)] : [])));
  }

  enableCollections(on: boolean): void {
    this.collections.enable(on);
  }

  /** The manifest, loaded once per page (null: no constructor). */
  manifest(): Promise<AvatarManifest | null> {
    return this.loadManifest().then((manifest) => {
      this.loadedManifest = manifest;
      return manifest;
    });
  }

  /** Whether the loaded manifest is the detailed constructor's. */
  detailedReady(): boolean {
    return this.loadedManifest?.version === DETAILED_CONSTRUCTOR;
  }

  /** The whole sheet of a constructor look (or a rectangle of it); null without a manifest. */
  async compose(look: readonly number[], rect?: Box): Promise<PaintCanvas | null> {
    const manifest = await this.manifest();
    if (manifest === null) return null;
    return composeLook(
      manifest,
      normaliseLook(look, manifest),
      { createCanvas: this.options.createCanvas, picture: (url) => this.picture(url) },
      rect,
    );
  }

  /** A composed sheet as a character in one packed texture; null without a manifest or without idle, walk and run. */
  async pack(sheet: PaintCanvas): Promise<PackedCharacter | null> {
    const manifest = await this.manifest();
    if (manifest === null) return null;
    return packSheet(sheet, manifest, manifest.version === DETAILED_CONSTRUCTOR, this.options);
  }

  /** The composed character of a look when it is ready (with its packed texture, for measuring). */
  composedLook(look: readonly number[]): PackedCharacter | null {
    const found = this.composed.get(lookKey(look));
    return found?.state === 'ready' ? found.value : null;
  }

  collectionCharacter(kind: CollectionKind, id: string, forced = false): Character | null {
    return this.collections.character(kind, id, forced);
  }

  /** Draws a collection item's frame fitted into the canvas; true when drawn. */
  drawCollectionFrame(
    canvas: PaintCanvas,
    kind: CollectionKind,
    id: string,
    action: string,
    facing: CharacterFacing,
    timeMs: number,
  ): boolean {
    const character = this.collections.character(kind, id, true);
    if (character === null) return false;
    this.drawFitted(canvas, character, this.frameOf(character, action, facing, timeMs, false));
    return true;
  }

  /** Draws one idle frame of a look's character (or `action` at a time), fitted into the canvas (for lists and dialogs); `forced` shows collection outfits even while collections are off. */
  previewInto(canvas: PaintCanvas, av: AvatarRecord, facing: CharacterFacing, action = 'idle', timeMs = 0, forced = false): void {
    const character = this.characterFor(av, forced);
    this.drawFitted(canvas, character, this.frameOf(character, action, facing, timeMs, action === 'idle'));
  }

  /**
   * The wardrobe picture of a 256 × 256 canvas: the outfit's idle frame at
   * 4.7 times its map size standing at (86, 204) beside a pet, or at
   * (128, 204) alone, and the pet at (184, 213). Items still loading are left out.
   */
  drawWardrobe(canvas: PaintCanvas, outfit: string | undefined, pet: string | undefined, timeMs: number): void {
    const paint = context2d(canvas);
    paint.clearRect(0, 0, canvas.width, canvas.height);
    paint.imageSmoothingEnabled = false;
    const petCharacter = pet === undefined || pet === '' ? null : this.collections.character('pet', pet, true);
    const outfitCharacter = outfit === undefined || outfit === '' ? null : this.collections.character('outfit', outfit, true);
    const place = (character: Character, x: number, y: number) => {
      const scale = (character.worldWidth * WARDROBE_ZOOM) / character.cell[0];
      const texture = this.frameOf(character, 'idle', 0, timeMs, false);
      this.options.kit.draw(paint, texture, x - character.anchor[0] * scale, y - character.anchor[1] * scale, scale);
    };
    if (outfitCharacter !== null) place(outfitCharacter, petCharacter === null ? 128 : 86, 204);
    if (petCharacter !== null) place(petCharacter, 184, 213);
  }

  /** Draws a frame with the character's feet at the bottom centre, as large as fits in whole steps where it can. */
  drawFitted(canvas: PaintCanvas, character: Character, texture: Texture): void {
    const paint = context2d(canvas);
    paint.clearRect(0, 0, canvas.width, canvas.height);
    if (character.animations.size === 0) return;
    const [width, height] = character.cell;
    const fit = Math.min(canvas.width / width, canvas.height / height);
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    paint.imageSmoothingEnabled = false;
    this.options.kit.draw(paint, texture, (canvas.width - width * scale) / 2, canvas.height - height * scale, scale);
  }

  private changed(): void {
    if (this.notifying) return;
    this.notifying = true;
    this.options.defer(() => {
      this.notifying = false;
      for (const listener of [...this.listeners]) listener();
    });
  }

  private picture(url: string): Promise<Picture | null> {
    let loading = this.pictures.get(url);
    if (loading === undefined) {
      loading = this.options.picture(url).catch(() => null);
      this.pictures.set(url, loading);
    }
    return loading;
  }

  // Once per distinct look; a look that cannot be composed stays on the fallbacks.
  private composeCharacter(look: readonly number[]): Promise<void> {
    const key = lookKey(look);
    let running = this.composing.get(key);
    if (running !== undefined) return running;
    this.composed.set(key, { state: 'loading' });
    running = (async () => {
      let packed = await this.composeOffThread(look);
      if (packed === undefined) {
        const sheet = await this.compose(look).catch(() => null);
        packed = sheet === null ? null : await this.pack(sheet);
      }
      this.composed.set(key, packed === null ? { state: 'failed' } : { state: 'ready', value: packed });
      if (packed !== null) this.changed();
    })();
    this.composing.set(key, running);
    return running;
  }

  // The look's character from the workers; undefined when they could not compose it.
  private async composeOffThread(look: readonly number[]): Promise<PackedCharacter | null | undefined> {
    const offThread = this.options.offThread;
    if (offThread === undefined) return undefined;
    const manifest = await this.manifest();
    if (manifest === null) return undefined;
    const packed = await offThread(manifest, normaliseLook(look, manifest)).catch(() => null);
    if (packed === null) return undefined;
    return packedCharacter(packed, manifest, manifest.version === DETAILED_CONSTRUCTOR, this.options.kit);
  }

  // Requested on first use; a sheet that fails is remembered for this page.
  private suppliedSheet(outfit: string): Pending<Character> {
    const known = this.supplied.get(outfit);
    if (known !== undefined) return known;
    this.supplied.set(outfit, { state: 'loading' });
    const name = `human_${outfit}`;
    void (async () => {
      const actions = readActions((this.options.actor(name) as { actions?: unknown } | undefined)?.actions);
      const picture =
        Object.keys(actions).length === 0
          ? null
          : await this.picture(`/art/models/${name}.png?v=${encodeURIComponent(this.options.baseVersion)}`);
      const made =
        picture === null
          ? null
          : sheetCharacter(
              actions,
              { main: picture },
              { cell: SUPPLIED_CELL, anchor: SUPPLIED_ANCHOR, worldWidth: 18, required: ['idle', 'walk', 'run'] },
              this.options.kit,
            );
      this.supplied.set(outfit, made === null ? { state: 'failed' } : { state: 'ready', value: made.character });
      this.changed();
    })();
    return { state: 'loading' };
  }

  private smoothFigure(av: AvatarRecord, sheetState: string, outfit: string): Character {
    const look = basicLook(av);
    const key = `supplied:${sheetState}:${outfit}:${look.skin},${look.hairStyle},${look.hair},${look.shirt},${look.trousers}`;
    return this.figure(key, () =>
      gridCharacter(drawSmoothFigure(look, this.options.createCanvas) as unknown as Picture, SMOOTH_LAYOUT, this.options.kit),
    );
  }

  private pixelFigure(av: AvatarRecord): Character {
    const look = basicLook(av);
    const key = `classic:${look.skin},${look.hairStyle},${look.hair},${look.shirt},${look.trousers},${av.os ?? 1}`;
    return this.figure(key, () =>
      gridCharacter(drawPixelFigure(look, this.options.createCanvas) as unknown as Picture, PIXEL_LAYOUT, this.options.kit),
    );
  }

  private figure(key: string, make: () => Character): Character {
    let character = this.figures.get(key);
    if (character === undefined) {
      character = make();
      this.figures.set(key, character);
    }
    return character;
  }
}
