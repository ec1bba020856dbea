// The office on screen: the baked floor, a depth-sorted layer of furniture
// and people, doors and markers over it, and a screen layer of labels, name
// tags and bubbles. It owns the camera and zoom, the frame loop (movement
// every tick, drawing only when something changed or every 250 ms) and the
// performance profile.
import { Application, Container, Graphics, Sprite, Text, TextStyle, Texture } from 'pixi.js';
import type { AreaRecord, AvatarRecord, MapRecord, PersonRecord, Theme } from '@zarn/contract';
import {
  BURST_STYLE,
  CELL as WORLD_CELL,
  isPrivateOffice,
  officeOwners,
  PointerIntent,
  type CharacterLook,
  type Entity,
  type OfficeWorld,
  type PixelRect,
  type SeatGeometry,
  type Translate,
} from '@zarn/world';
import type { ArtCanvas, MapArt, SceneArt } from '../art/sceneArt';
import type { Character, CharacterSource } from '../avatars/character';
import type { OfficeScene, SceneHooks } from '../session/scene';
import { ActivityIcons } from './activityIcons';
import { cameraOffset, snap, WheelZoom, worldScale, zoomAfterStep, type Screen } from './camera';
import { GHOST_DEPTH, LowCover, orderByDepth, personDepth } from './depth';
import { doorTarget, easeDoor } from './doorState';
import { browserScheduler, FrameLoop, type LoopScheduler } from './frameLoop';
import { spreadTags, tagLimit, type SpreadTag } from './nameTags';
import { RenderPacer, StatsCounter, type SceneStatistics } from './pacing';
import { paintDoor, paintPadlock } from './paintDoors';
import { BACKGROUND, INK, OUTLINE, PIXEL_FONT, PULSE, TEAL } from './palette';
import { PersonView } from './personView';
import { SceneLabels } from './sceneLabels';
import { Sketch } from './sketch';
import { lookKey, piecesOnMap } from './scenery';
import { configuredProfile, PROFILES, ProfileAdapter, resolutionFor, type AdaptReason, type Profile } from './profiles';

const PULSE_MS = 5000;
const BANNER_MS = 2600;
const BANNER_SLIDE_MS = 260;
const DRAG_START = 5;
const ADAPT_MS = 500;

export interface SceneSettings {
  readonly eco: boolean;
  readonly performanceProfile?: string;
  readonly adaptPerformance?: boolean;
}

/** What the view reads from the page and reports back to it. */
export interface SceneEnv {
  readonly win: Window;
  settings(): SceneSettings;
  roster(): ReadonlyMap<number, PersonRecord>;
  /** Screen y below the page's top bar (the banner rests 12 px under it); null without one. */
  topBar(): number | null;
  translate: Translate;
  /** An area's name as the page shows it (the banner on entering it). */
  areaName(name: string): string;
  onBattery(): boolean;
  officeReady(): boolean;
  /** A board, workspace, dialog, scrim or the editor has the pointer. */
  pointerBlocked(): boolean;
  floorChanged(index: number): void;
  profileChanged(profile: Profile, reason: AdaptReason): void;
  recordError(error: unknown): void;
  /** Overrides the browser's frames and timers (tests, benches). */
  scheduler?: LoopScheduler;
}

const BANNER_STYLE = new TextStyle({ fontFamily: PIXEL_FONT, fontSize: 15, fontWeight: '600', fill: INK });

const textureOf = (canvas: ArtCanvas): Texture => {
  const texture = Texture.from(canvas as HTMLCanvasElement);
  texture.source.scaleMode = 'nearest';
  return texture;
};

// Far enough past the map that no camera shows the curtain's edge.
const CURTAIN_REACH = 1 << 16;

function hideOtherStoreys(curtain: Graphics, map: MapRecord, firstRow: number, endRow: number): void {
  const left = -CURTAIN_REACH;
  const width = map.w * WORLD_CELL + 2 * CURTAIN_REACH;
  const top = firstRow * WORLD_CELL;
  const bottom = endRow * WORLD_CELL;
  curtain.rect(left, -CURTAIN_REACH, width, top + CURTAIN_REACH).rect(left, bottom, width, map.h * WORLD_CELL + CURTAIN_REACH - bottom);
  curtain.fill({ color: BACKGROUND });
}

/**
 * Waits for the labels' font, then starts a PixiJS application the size of
 * the container, its ticker stopped (the view's frame loop renders). It needs
 * nothing of the view, so it can start while the view's sources still load.
 */
export async function startRenderer(env: Pick<SceneEnv, 'win' | 'settings'>, container: HTMLElement): Promise<Application> {
  try {
    await env.win.document.fonts.load(`700 14px "${PIXEL_FONT}"`);
  } catch {
    // The labels fall back to the next font.
  }
  const economy = configuredProfile(env.settings()) === 'economy';
  const app = new Application();
  await app.init({
    width: Math.max(1, container.clientWidth),
    height: Math.max(1, container.clientHeight),
    background: BACKGROUND,
    antialias: true,
    autoDensity: true,
    resolution: resolutionFor(economy ? 'economy' : 'quality', env.win.devicePixelRatio || 1),
    roundPixels: false,
    powerPreference: 'low-power',
    preference: 'webgl',
    autoStart: false,
    sharedTicker: false,
  });
  app.ticker.stop();
  return app;
}

export class WorldView implements OfficeScene {
  readonly statistics: SceneStatistics;
  private app: Application | null = null;
  private container: HTMLElement | null = null;
  private readonly loop: FrameLoop;
  private readonly counter = new StatsCounter();
  private readonly pacer = new RenderPacer();
  private readonly adapter = new ProfileAdapter();
  private readonly wheel = new WheelZoom();
  private readonly intent: PointerIntent;
  private readonly icons: ActivityIcons;
  private readonly cleanups: (() => void)[] = [];
  private readonly scheduler: LoopScheduler;
  private destroyed = false;
  private dirty = true;
  private drawCalls = 0;

  // Scene graph. The layers whose children only move (the world under the
  // camera, the map picture, shadows, the screen layer and its tags) are
  // render groups: the depth sorting of the entity layer, which changes its
  // structure every frame people walk, then rebuilds only that layer's draw
  // instructions, and the camera's move is one transform.
  private readonly world = new Container({ isRenderGroup: true });
  private readonly mapLayer = new Container({ isRenderGroup: true });
  private readonly ringLayer = new Container();
  private readonly shadowLayer = new Container({ isRenderGroup: true });
  private readonly entityLayer = new Container({ sortableChildren: true });
  /** People's depth keys not yet handed to the entity layer (see `orderByDepth`). */
  private readonly depthKeys = new Map<Container, number>();
  private readonly effects = new Sketch();
  private readonly doorGraphics = new Graphics();
  private readonly lockGraphics = new Graphics();
  /**
   * Hides the other storeys: the background colour drawn over everything of
   * the world outside the shown storey's rows. It looks exactly like a mask
   * (nothing but the background shows there) at a fraction of a stencil
   * mask's cost, which doubles every frame's fill work.
   */
  private readonly storeyCurtain = new Graphics();
  private readonly hud = new Container({ isRenderGroup: true });
  private readonly shade = new Sketch();
  private readonly hudGraphics = new Sketch();
  private readonly labelLayer = new Container();
  private readonly labels = new SceneLabels(this.labelLayer);
  private readonly tagLayer = new Container({ isRenderGroup: true });
  private readonly bannerView = new Container();
  private ghost: Sprite | null = null;

  // The installed map.
  private map: MapRecord | null = null;
  private theme: Theme = 'studio';
  private art: MapArt | null = null;
  private lookKey = '';
  private floorSprite: Sprite | null = null;
  private textures: Texture[] = [];
  private pieces: Sprite[] = [];
  private cover: LowCover | null = null;
  private fullPicture: HTMLCanvasElement | null = null;
  private stopPackWait: (() => void) | null = null;

  // Camera.
  private zoom = 1;
  private scale = 2;
  private resolution = 1;
  private manual: { x: number; y: number } | null = null;
  private insetRight = 0;
  private forcedFloor: number | null = null;
  private shownFloor = -1;
  private offset = { x: 0, y: 0 };

  // People and marks.
  private readonly people = new Map<number, PersonView>();
  private inConversation = new Set<number>();
  private hover: PixelRect | null = null;
  private pulse: { x: number; y: number; start: number } | null = null;
  private banner: { start: number } | null = null;
  private shadeAlpha = 0;
  private focusRoom = -1;
  /** The area the member stood in at the last frame; null before the first. */
  private memberArea: number | null = null;
  private paintedDoors = '';
  private profile: Profile = 'quality';
  private reason: AdaptReason = '';
  private lastAdapt = -Infinity;
  private lastStep = 0;
  private drag: { x: number; y: number; camX: number; camY: number; moved: boolean } | null = null;

  constructor(
    private readonly sceneArt: SceneArt,
    private readonly characters: CharacterSource,
    private readonly office: OfficeWorld,
    private readonly hooks: SceneHooks,
    private readonly env: SceneEnv,
  ) {
    this.statistics = this.counter.stats;
    this.profile = configuredProfile(env.settings());
    this.statistics.profile = this.profile;
    this.scheduler = env.scheduler ?? browserScheduler(env.win);
    this.loop = new FrameLoop(
      this.scheduler,
      {
        step: (now) => {
          this.step(now);
        },
        draw: (now, elapsed) => {
          this.draw(now, elapsed);
        },
        drawFailed: (error) => {
          env.recordError(error);
        },
      },
      PROFILES[this.profile].fps,
    );
    this.intent = new PointerIntent(
      office.pointerActions(),
      {
        setTimeout: (fn, ms) => env.win.setTimeout(fn, ms),
        clearTimeout: (h) => {
          env.win.clearTimeout(h as number);
        },
      },
      () => office.meId,
    );
    this.icons = new ActivityIcons(env.win.location.origin, () => {
      this.markDirty();
    });
    // World updates per second for the statistics: the session hands every
    // "w" to this one method of the world, so the view counts them there.
    const applyWorld = office.applyWorld.bind(office);
    office.applyWorld = (msg) => {
      this.counter.worldMessage();
      applyWorld(msg);
    };
    this.cleanups.push(() => {
      office.applyWorld = applyWorld;
    });
    this.cleanups.push(
      characters.subscribe(() => {
        for (const p of this.people.values()) p.character = null;
        this.markDirty();
      }),
    );
  }

  readonly stats = {
    frames: () => this.statistics.frames,
    fps: () => this.statistics.fps,
    frameMs: () => this.statistics.frameMs,
  };

  // ---- lifecycle ----

  /**
   * Starts the movement tick at once, then takes the renderer (started here
   * unless the caller started it earlier, see `startRenderer`). A renderer
   * that cannot start leaves the office walking without pixels and throws, so
   * the caller can say so in the stage.
   */
  async init(container: HTMLElement, renderer: Promise<Application> = startRenderer(this.env, container)): Promise<void> {
    this.container = container;
    this.loop.start();
    const app = await renderer;
    // destroy() may have run while the renderer started.
    if (this.isDestroyed()) {
      app.destroy(true, { children: true });
      return;
    }
    this.app = app;
    this.resolution = app.renderer.resolution;
    this.buildGraph(app);
    app.canvas.classList.add('scene-canvas');
    container.prepend(app.canvas);
    this.countDrawCalls(app);
    this.listen(app.canvas, container);
    this.applyProfile(this.profile);
    if (this.map) this.install(this.map, [...this.office.deny], true);
  }

  private isDestroyed(): boolean {
    return this.destroyed;
  }

  destroy(): void {
    if (this.destroyed) return;
    this.destroyed = true;
    this.loop.stop();
    this.intent.cancel();
    this.stopPackWait?.();
    for (const undo of this.cleanups.splice(0)) undo();
    for (const p of this.people.values()) p.destroy();
    this.depthKeys.clear();
    this.people.clear();
    this.dropScenery();
    this.icons.destroy();
    const app = this.app;
    this.app = null;
    if (app) {
      app.canvas.remove();
      app.destroy(true, { children: true });
    }
  }

  private buildGraph(app: Application): void {
    this.world.addChild(
      this.mapLayer,
      this.ringLayer,
      this.shadowLayer,
      this.entityLayer,
      this.effects.graphics,
      this.doorGraphics,
      this.lockGraphics,
      this.storeyCurtain,
    );
    this.storeyCurtain.eventMode = 'none';
    this.lockGraphics.eventMode = 'none';
    this.hud.addChild(this.shade.graphics, this.hudGraphics.graphics, this.labelLayer, this.bannerView, this.tagLayer);
    app.stage.addChild(this.world, this.hud);
    this.bannerView.visible = false;
  }

  // Draw calls of each render, from the WebGL context (the canvas back end draws without them).
  private countDrawCalls(app: Application): void {
    const gl = (app.renderer as { gl?: WebGLRenderingContext }).gl;
    if (!gl) return;
    const count = <F extends (...args: never[]) => void>(fn: F): F =>
      ((...args: Parameters<F>) => {
        this.drawCalls += 1;
        fn.apply(gl, args);
      }) as F;
    gl.drawElements = count(gl.drawElements.bind(gl));
    gl.drawArrays = count(gl.drawArrays.bind(gl));
  }

  // ---- the session's operations ----

  setMap(map: MapRecord, deny: readonly number[]): void {
    this.install(map, deny, false);
  }

  /** The editor's preview: the same install, reported like any other. */
  previewMap(map: MapRecord): void {
    this.install(map, [...this.office.deny], false);
  }

  async prepareCharacters(people: readonly PersonRecord[], ownOutfit: string): Promise<void> {
    const looks: AvatarRecord[] = people.map((p) => p.av ?? {});
    if (ownOutfit !== '') looks.push({ co: ownOutfit });
    await this.characters.preload(looks);
  }

  look(entity: Entity): CharacterLook {
    const character = this.shownCharacter(entity);
    return {
      has: (anim) => character.animations.has(anim),
      duration: (anim) => {
        const a = character.animations.get(anim);
        if (!a) return 0;
        return a.durationMs ?? ((a.frames[0]?.length ?? 0) * 1000) / Math.max(1, a.fps);
      },
    };
  }

  hasSpecial(entity: Entity): boolean {
    return this.shownCharacter(entity).animations.has('special');
  }

  seats(): SeatGeometry | undefined {
    return this.sceneArt.seats(this.theme);
  }

  showLocation(x: number, y: number): void {
    this.pulse = { x, y, start: this.now() };
    this.markDirty();
  }

  bubble(id: number, glyph: string | null): void {
    this.people.get(id)?.setBubble(glyph, this.now());
    this.markDirty();
  }

  setInConversation(ids: readonly number[]): void {
    this.inConversation = new Set(ids);
    for (const e of this.office.entities.values()) e.inConv = this.inConversation.has(e.id);
    this.markDirty();
  }

  setSpeaking(ids: readonly number[]): void {
    const speaking = new Set(ids);
    for (const e of this.office.entities.values()) e.speaking = speaking.has(e.id);
    this.markDirty();
  }

  setSharing(ids: readonly number[]): void {
    const sharing = new Set(ids);
    for (const e of this.office.entities.values()) e.sharing = sharing.has(e.id);
    this.markDirty();
  }

  /** People, locks and deny live in the world model; the view only needs to draw again. */
  setPeople(): void {
    this.markDirty();
  }

  setRoomLocks(locked: readonly number[]): void {
    this.office.setAccess(this.office.deny, locked);
    this.markDirty();
  }

  setDeny(deny: readonly number[]): void {
    this.office.setAccess(deny, this.office.locked);
    this.markDirty();
  }

  setProfile(profile: Profile): void {
    this.applyProfile(profile);
  }

  setEco(on: boolean): void {
    this.applyProfile(on ? 'economy' : configuredProfile({ ...this.env.settings(), eco: false }));
  }

  setZoom(zoom: number): void {
    this.zoom = Math.min(20, Math.max(0.05, zoom));
    this.markDirty();
  }

  zoomStep(direction: number): void {
    this.setZoom(zoomAfterStep(this.theme, this.screen(), this.zoom, direction));
  }

  wheelZoom(delta: number): void {
    const steps = this.wheel.add(delta);
    for (let i = 0; i < Math.abs(steps); i++) this.zoomStep(Math.sign(steps));
  }

  followCamera(): void {
    this.manual = null;
    this.markDirty();
  }

  panEditor(dx: number, dy: number): void {
    const [x, y] = this.cameraCentre();
    this.manual = { x: x - dx / this.scale, y: y - dy / this.scale };
    this.markDirty();
  }

  centerEditor(x: number, y: number): void {
    this.manual = { x, y };
    this.markDirty();
  }

  showFloor(index: number | null): void {
    this.forcedFloor = index;
    this.markDirty();
  }

  setInsetRight(px: number): void {
    this.insetRight = Math.max(0, px);
    this.markDirty();
  }

  setHover(rect: PixelRect | null): void {
    this.hover = rect;
    this.markDirty();
  }

  setGhost(picture: ArtCanvas | null, x = 0, y = 0): void {
    this.ghost?.destroy({ texture: true, textureSource: true });
    this.ghost = null;
    if (picture) {
      const sprite = new Sprite(textureOf(picture));
      sprite.alpha = 0.6;
      sprite.position.set(x, y);
      sprite.zIndex = GHOST_DEPTH;
      this.entityLayer.addChild(sprite);
      this.ghost = sprite;
    }
    this.markDirty();
  }

  /** The area-entry banner; only the classic theme shows one. */
  showBanner(text: string): void {
    if (this.theme !== 'classic') return;
    for (const child of this.bannerView.removeChildren()) child.destroy();
    const label = new Text({ text, style: BANNER_STYLE, resolution: 2 });
    label.anchor.set(0.5);
    const width = label.width + 40;
    const plate = new Graphics()
      .roundRect(-width / 2, -19, width, 38, 19)
      .fill({ color: 0xffffff, alpha: 0.97 })
      .stroke({ width: 1, color: OUTLINE });
    this.bannerView.addChild(plate, label);
    this.banner = { start: this.now() };
    this.markDirty();
  }

  get bannerShown(): boolean {
    return this.banner !== null;
  }

  /** The whole map at one pixel per world pixel: floors, furniture and walls. */
  mapImage(): HTMLCanvasElement | null {
    if (this.fullPicture || !this.map || !this.art) return this.fullPicture;
    const canvas = this.env.win.document.createElement('canvas');
    canvas.width = this.map.w * WORLD_CELL;
    canvas.height = this.map.h * WORLD_CELL;
    const ctx = canvas.getContext('2d');
    if (!ctx) return null;
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(this.art.floor, 0, 0, canvas.width, canvas.height);
    const pieces = [...this.art.pieces].sort((a, b) => a.depth - b.depth);
    for (const p of pieces) ctx.drawImage(p.canvas, p.x, p.y, p.width, p.height);
    this.fullPicture = canvas;
    return canvas;
  }

  /** The member's controls (the touch pad walks with them). */
  get controls(): OfficeWorld {
    return this.office;
  }

  /** Map size in cells. */
  mapSize(): [number, number] {
    return [this.map?.w ?? 0, this.map?.h ?? 0];
  }

  areas(): readonly AreaRecord[] {
    return this.map?.areas ?? [];
  }

  /** Walks there (destination marker and "go"). */
  goToCell(cx: number, cy: number): void {
    this.office.goToCell(cx, cy);
    this.markDirty();
  }

  floorRows(): [number, number] {
    const w = this.office.world;
    return w ? w.storeyRows(Math.max(0, this.shownFloor)) : [0, 0];
  }

  position(): [number, number] {
    return this.office.position();
  }

  destination(): { x: number; y: number } | null {
    return this.office.mover.destination;
  }

  entityPositions(): Map<number, [number, number]> {
    const out = new Map<number, [number, number]>();
    for (const e of this.office.entities.values()) if (e.id !== this.office.meId) out.set(e.id, [e.x, e.y]);
    return out;
  }

  canvasRect(): DOMRect | null {
    return this.app?.canvas.getBoundingClientRect() ?? null;
  }

  /** Client (page) coordinates to world pixels. */
  screenToWorld(clientX: number, clientY: number): [number, number] {
    const r = this.canvasRect();
    const x = clientX - (r?.left ?? 0);
    const y = clientY - (r?.top ?? 0);
    return [(x - this.offset.x) / this.scale, (y - this.offset.y) / this.scale];
  }

  screenToTile(clientX: number, clientY: number): [number, number] {
    const [x, y] = this.screenToWorld(clientX, clientY);
    return [Math.floor(x / WORLD_CELL), Math.floor(y / WORLD_CELL)];
  }

  worldToClient(wx: number, wy: number): [number, number] {
    const r = this.canvasRect();
    return [(r?.left ?? 0) + wx * this.scale + this.offset.x, (r?.top ?? 0) + wy * this.scale + this.offset.y];
  }

  /** Whether a renderer draws (false while it starts or when it failed). */
  get drawing(): boolean {
    return this.app !== null;
  }

  // ---- installing a map ----

  private install(map: MapRecord, deny: readonly number[], force: boolean): void {
    this.map = map;
    this.theme = map.theme ?? 'studio';
    this.office.setAccess(deny, this.office.locked);
    if (!this.app) {
      // Without a renderer nothing is baked; the office still becomes ready.
      if (!force) this.hooks.onBaked(true);
      return;
    }
    this.env.win.document.documentElement.dataset['look'] = this.sceneArt.studioLook(this.theme) ? 'studio' : 'classic';
    const art = this.sceneArt.paint(map, this.theme);
    const key = lookKey(map, art.packReady, this.theme);
    const world = this.office.world;
    if (!force && key === this.lookKey && this.floorSprite && this.art && world) {
      this.buildLabels(map);
      this.markDirty();
      this.hooks.onBaked(art.packReady);
      return;
    }
    this.lookKey = key;
    this.dropScenery();
    this.art = art;
    this.fullPicture = null;
    const floor = new Sprite(textureOf(art.floor));
    this.textures.push(floor.texture);
    floor.width = map.w * WORLD_CELL;
    floor.height = map.h * WORLD_CELL;
    this.mapLayer.addChild(floor);
    this.floorSprite = floor;
    this.cover = new LowCover(map.w, map.h);
    const byCanvas = new Map<ArtCanvas, Texture>();
    for (const piece of piecesOnMap(art.pieces, map)) {
      let texture = byCanvas.get(piece.canvas);
      if (!texture) {
        texture = textureOf(piece.canvas);
        byCanvas.set(piece.canvas, texture);
        this.textures.push(texture);
      }
      const sprite = new Sprite(texture);
      sprite.position.set(piece.x, piece.y);
      sprite.width = piece.width;
      sprite.height = piece.height;
      sprite.zIndex = piece.depth;
      sprite.eventMode = 'none';
      this.entityLayer.addChild(sprite);
      this.pieces.push(sprite);
      if (piece.low) this.cover.cover(piece.x, piece.y, piece.width, piece.height, piece.depth);
    }
    this.stopPackWait?.();
    this.stopPackWait = null;
    if (!art.packReady) {
      this.stopPackWait = this.sceneArt.onPackReady(() => {
        this.stopPackWait = null;
        if (this.map && !this.destroyed) this.install(this.map, [...this.office.deny], true);
      });
    }
    this.shownFloor = -1;
    this.memberArea = null;
    this.paintedDoors = '';
    this.buildLabels(map);
    this.markDirty();
    this.hooks.onBaked(art.packReady);
  }

  private dropScenery(): void {
    for (const p of this.pieces) p.destroy();
    this.pieces = [];
    this.floorSprite?.destroy();
    this.floorSprite = null;
    for (const t of this.textures) t.destroy(true);
    this.textures = [];
    this.cover = null;
    this.labels.clear();
  }

  private buildLabels(map: MapRecord): void {
    const roster = this.env.roster();
    this.labels.build(map, this.theme, (id) => roster.get(id)?.n, this.env.translate);
  }

  // ---- profile ----

  private applyProfile(profile: Profile): void {
    this.profile = profile;
    this.statistics.profile = profile;
    this.loop.setFps(PROFILES[profile].fps);
    const app = this.app;
    if (app) {
      const resolution = resolutionFor(profile, this.env.win.devicePixelRatio || 1);
      if (resolution !== app.renderer.resolution) {
        app.renderer.resolution = resolution;
        this.resize();
      }
      this.resolution = resolution;
    }
    this.markDirty();
  }

  private adapt(now: number): void {
    if (now - this.lastAdapt < ADAPT_MS) return;
    this.lastAdapt = now;
    if (!this.env.officeReady() || this.env.win.document.visibilityState !== 'visible') return;
    const settings = this.env.settings();
    const configured = configuredProfile(settings);
    const next = this.adapter.sample({
      configured,
      enabled: settings.adaptPerformance === true,
      onBattery: this.env.onBattery(),
      fps: this.statistics.fps,
      frameMs: this.statistics.frameMs,
      devicePixelRatio: this.env.win.devicePixelRatio || 1,
    });
    if (next.profile !== this.profile || next.reason !== this.reason) {
      this.reason = next.reason;
      this.statistics.reason = next.reason;
      this.applyProfile(next.profile);
      this.env.profileChanged(next.profile, next.reason);
    }
  }

  // ---- input ----

  private listen(canvas: HTMLCanvasElement, container: HTMLElement): void {
    const on = <K extends keyof HTMLElementEventMap>(
      target: HTMLElement,
      type: K,
      fn: (ev: HTMLElementEventMap[K]) => void,
      options?: AddEventListenerOptions,
    ) => {
      target.addEventListener(type, fn, options);
      this.cleanups.push(() => {
        target.removeEventListener(type, fn);
      });
    };
    on(canvas, 'pointerdown', (ev) => {
      if (this.env.pointerBlocked() || ev.button !== 0) return;
      const [camX, camY] = this.cameraCentre();
      this.drag = { x: ev.clientX, y: ev.clientY, camX, camY, moved: false };
    });
    on(canvas, 'pointermove', (ev) => {
      const drag = this.drag;
      if (drag) {
        const dx = ev.clientX - drag.x;
        const dy = ev.clientY - drag.y;
        if (!drag.moved && Math.hypot(dx, dy) > DRAG_START) {
          drag.moved = true;
          canvas.style.cursor = 'grabbing';
        }
        if (drag.moved) {
          this.manual = { x: drag.camX - dx / this.scale, y: drag.camY - dy / this.scale };
          this.markDirty();
        }
        return;
      }
      if (this.env.pointerBlocked()) return;
      canvas.style.cursor = this.personUnder(ev.clientX, ev.clientY) !== 0 ? 'pointer' : '';
      this.hoverAt(ev.clientX, ev.clientY);
    });
    on(canvas, 'pointerleave', () => {
      if (!this.env.pointerBlocked()) this.setHover(null);
    });
    on(canvas, 'pointerup', (ev) => {
      const drag = this.drag;
      this.drag = null;
      canvas.style.cursor = '';
      if (!drag || drag.moved || this.env.pointerBlocked()) return;
      this.intent.click(this.personUnder(ev.clientX, ev.clientY));
    });
    on(canvas, 'pointercancel', () => {
      this.drag = null;
    });
    on(canvas, 'dblclick', (ev) => {
      if (this.env.pointerBlocked()) return;
      const [cx, cy] = this.screenToTile(ev.clientX, ev.clientY);
      this.intent.doubleClick(this.personUnder(ev.clientX, ev.clientY), cx, cy);
    });
    on(
      canvas,
      'wheel',
      (ev) => {
        if (this.env.pointerBlocked()) return;
        ev.preventDefault();
        this.wheelZoom(ev.deltaY);
      },
      { passive: false },
    );
    const resize = new ResizeObserver(() => {
      this.resize();
    });
    resize.observe(container);
    this.cleanups.push(() => {
      resize.disconnect();
    });
    const lost = (ev: Event) => {
      ev.preventDefault();
    };
    const restored = () => {
      if (this.map) this.install(this.map, [...this.office.deny], true);
    };
    canvas.addEventListener('webglcontextlost', lost);
    canvas.addEventListener('webglcontextrestored', restored);
    this.cleanups.push(() => {
      canvas.removeEventListener('webglcontextlost', lost);
      canvas.removeEventListener('webglcontextrestored', restored);
    });
  }

  /** The room or zone-audio area under the pointer is highlighted, else the single cell. */
  private hoverAt(clientX: number, clientY: number): void {
    const world = this.office.world;
    if (!world) return;
    const [wx, wy] = this.screenToWorld(clientX, clientY);
    const cx = Math.floor(wx / WORLD_CELL);
    const cy = Math.floor(wy / WORLD_CELL);
    if (cx < 0 || cy < 0 || cx >= world.w || cy >= world.h) {
      if (this.hover) this.setHover(null);
      return;
    }
    const area = world.map.areas[world.areaOfCell(cx, cy)];
    const rect: PixelRect =
      area && (area.kind === 'room' || area.audio === 'zone')
        ? [area.x * WORLD_CELL, area.y * WORLD_CELL, area.w * WORLD_CELL, area.h * WORLD_CELL]
        : [cx * WORLD_CELL, cy * WORLD_CELL, WORLD_CELL, WORLD_CELL];
    const same = this.hover?.every((v, i) => v === rect[i]) === true;
    if (!same) this.setHover(rect);
  }

  private personUnder(clientX: number, clientY: number): number {
    const [wx, wy] = this.screenToWorld(clientX, clientY);
    return this.office.personAt(wx, wy, (e) => this.people.get(e.id)?.shown === true);
  }

  private resize(): void {
    const app = this.app;
    const c = this.container;
    if (!app || !c) return;
    app.renderer.resize(Math.max(1, c.clientWidth), Math.max(1, c.clientHeight));
    this.markDirty();
  }

  // ---- the frame ----

  private now(): number {
    return this.scheduler.now();
  }

  markDirty(): void {
    this.dirty = true;
  }

  private screen(): Screen {
    const app = this.app;
    return { width: app?.screen.width ?? 800, height: app?.screen.height ?? 450, resolution: this.resolution };
  }

  private cameraCentre(): [number, number] {
    const s = this.screen();
    return [
      (s.width - this.insetRight) / 2 / this.scale - this.offset.x / this.scale,
      s.height / 2 / this.scale - this.offset.y / this.scale,
    ];
  }

  /** Every tick, drawn or not: the world's movement step. */
  private step(now: number): void {
    if (this.destroyed) return;
    this.lastStep = now;
    // Steering by keys ends the manual camera.
    const m = this.office.mover;
    if (this.manual && !this.drag && !m.guided && (m.dx !== 0 || m.dy !== 0)) this.followCamera();
    const s = this.screen();
    this.office.frame(now, { width: s.width, height: s.height, scale: this.scale });
    this.statistics.entities = this.office.entities.size;
  }

  /** After the step, on animation frames only. */
  private draw(now: number, elapsedMs: number): void {
    const app = this.app;
    const map = this.map;
    const world = this.office.world;
    if (this.destroyed || !app || !map || !world) return;
    const started = performance.now();
    const dt = Math.min(elapsedMs / 1000, 0.1);
    const screen = this.screen();
    const classic = this.theme === 'classic';
    let changed = this.dirty;
    this.dirty = false;

    // Scale and the shown storey.
    const scale = worldScale(this.theme, screen, this.zoom);
    if (scale !== this.scale) changed = true;
    this.scale = scale;
    const trip = this.office.tripFrame();
    const [mx, my] = this.office.position();
    const floor = this.forcedFloor ?? (trip ? trip.storey : world.storeyOfY(my));
    if (floor !== this.shownFloor) {
      this.shownFloor = floor;
      const [r0, r1] = world.storeyRows(floor);
      const hasStoreys = (map.floors?.length ?? 0) > 0;
      this.storeyCurtain.clear();
      if (hasStoreys) hideOtherStoreys(this.storeyCurtain, map, r0, r1);
      this.env.floorChanged(floor);
      changed = true;
    }
    app.canvas.style.opacity = trip ? String(trip.mapAlpha) : '';
    const [bandTop, bandBottom] = world.storeyRows(floor).map((r) => r * WORLD_CELL) as [number, number];

    // Camera.
    const focus = this.manual ?? { x: mx, y: my };
    const offset = cameraOffset({
      focusX: focus.x,
      focusY: focus.y,
      scale,
      screenWidth: screen.width,
      screenHeight: screen.height,
      insetRight: this.insetRight,
      mapWidth: map.w * WORLD_CELL,
      bandTop,
      bandBottom,
      resolution: this.resolution,
    });
    if (offset.x !== this.offset.x || offset.y !== this.offset.y) changed = true;
    this.offset = offset;
    this.world.scale.set(scale);
    this.world.position.set(offset.x, offset.y);

    // People.
    const limit = tagLimit(screen.width);
    const roster = this.env.roster();
    const tags: SpreadTag[] = [];
    let visible = 0;
    let culled = 0;
    const seen = new Set<number>();
    for (const e of this.office.entities.values()) {
      seen.add(e.id);
      let view = this.people.get(e.id);
      if (!view) {
        view = new PersonView(e.id, this.entityLayer, this.shadowLayer, this.ringLayer, this.tagLayer);
        this.people.set(e.id, view);
        changed = true;
      }
      const x = snap(e.x, this.theme, scale, this.resolution);
      const y = snap(e.y, this.theme, scale, this.resolution);
      const sx = x * scale + offset.x;
      const sy = y * scale + offset.y;
      const onScreen = sx >= -40 && sx <= screen.width + 40 && sy >= -60 && sy <= screen.height + 60;
      if (!onScreen || world.storeyOfY(e.y) !== floor) {
        if (view.shown) changed = true;
        view.hide();
        culled += 1;
        continue;
      }
      try {
        if (this.drawPerson(view, e, x, y, sx, sy, roster.get(e.id), limit, classic, now)) changed = true;
      } catch (error) {
        // One person whose character cannot be drawn must not stop the office being drawn.
        if (!view.failed) this.env.recordError(error);
        view.failed = true;
        view.hide();
        continue;
      }
      visible += 1;
      tags.push({ id: e.id, x: view.tagX, base: view.tagBase, width: view.tag.width, lift: view.lift });
    }
    for (const [id, view] of this.people) {
      if (seen.has(id)) continue;
      this.depthKeys.delete(view.figure);
      view.destroy();
      this.people.delete(id);
      changed = true;
    }
    if (orderByDepth(this.entityLayer, this.depthKeys)) changed = true;
    if (spreadTags(tags)) changed = true;
    let bubbles = false;
    for (const tag of tags) {
      const view = this.people.get(tag.id);
      if (!view) continue;
      view.lift = tag.lift;
      view.tag.view.position.set(tag.x, tag.base - tag.lift);
      const e = this.office.entities.get(tag.id);
      if (e && view.placeBubble(now, tag.x, e.y * scale + offset.y, scale, view.tag.view.visible)) bubbles = true;
    }

    // Labels, effects, doors, banner.
    if (this.labels.place(screen, scale, offset, floor)) changed = true;
    const animating = this.drawEffects(now, dt, screen, scale, offset);
    if (this.drawDoors(dt, classic)) changed = true;
    const banner = this.placeBanner(now, screen);
    this.counter.stats.visible = visible;
    this.counter.stats.culled = culled;

    const render = this.pacer.decide(now, changed || bubbles || animating || banner);
    if (render) {
      this.drawCalls = 0;
      app.renderer.render(app.stage);
      this.statistics.drawCalls = this.drawCalls;
    }
    this.counter.frame(now, performance.now() - started, render);
    this.adapt(now);
  }

  private characterOf(e: Entity): Character {
    const av = this.env.roster().get(e.id)?.av ?? {};
    return this.characters.characterFor(av, false);
  }

  /** The character a person is drawn with; the world asks for it every frame. */
  private shownCharacter(e: Entity): Character {
    return this.people.get(e.id)?.character ?? this.characterOf(e);
  }

  /** Places one person; returns whether anything about them changed on screen. */
  private drawPerson(
    view: PersonView,
    e: Entity,
    x: number,
    y: number,
    sx: number,
    sy: number,
    person: PersonRecord | undefined,
    limit: number,
    classic: boolean,
    now: number,
  ): boolean {
    let changed = !view.shown;
    view.shown = true;
    // Roster records are replaced when they change, so the look's identity says whether it did.
    if (!view.character || view.look !== person?.av) {
      view.character = this.characterOf(e);
      view.look = person?.av;
      changed = true;
    }
    const character = view.character;
    const pose = this.office.pose(e.id);
    const texture = this.characters.frameOf(character, pose?.anim ?? 'idle', pose?.dir ?? e.dir, pose?.clock ?? now, pose?.frozen ?? false);
    const figure = view.figure;
    if (figure.texture !== texture) {
      figure.texture = texture;
      changed = true;
    }
    const k = character.worldWidth / Math.max(1, character.cell[0]);
    figure.anchor.set(character.anchor[0] / Math.max(1, character.cell[0]), character.anchor[1] / Math.max(1, character.cell[1]));
    figure.scale.set(k);
    const hop = pose?.hop ?? 0;
    if (figure.x !== x || figure.y !== y - hop) changed = true;
    figure.position.set(x, y - hop);
    const seat = e.sitK > 0.5 ? e.seat : null;
    const depth = personDepth(x, y, this.cover, seat ? { depth: seat.depth, couch: seat.couch } : null);
    if (depth === figure.zIndex) this.depthKeys.delete(figure);
    else this.depthKeys.set(figure, depth);
    const offline = e.status === 'offline';
    figure.alpha = offline ? 0.5 : 1;
    figure.visible = true;
    view.placeShadow(x, y, e.sitK > 0.5);
    view.ring.visible = e.speaking;
    view.ring.position.set(x, y - 1);
    // Tags sit above the head: pixel characters (classic, or a figure no
    // taller than 28 world px) are 24 high, collection outfits 32, composed looks 40.
    const pixel = classic || character.cell[1] * k <= 28;
    const lookHeight = pixel ? 24 : e.outfit !== '' ? 32 : 40;
    const app = person?.s === 'offline' || person?.s === 'invisible' ? undefined : person?.app;
    if (
      view.tag.update({
        name: person?.n ?? e.name,
        status: e.status,
        own: e.id === this.office.meId,
        classic,
        inConversation: e.inConv,
        sharing: e.sharing,
        hand: e.hand,
        icon: this.icons.icon(app),
        limit,
      })
    )
      changed = true;
    const half = view.tag.width / 2;
    const width = this.screen().width;
    view.tagX = Math.min(width - 6 - half, Math.max(6 + half, sx));
    view.tagBase = sy - lookHeight * this.scale - 8;
    view.tag.view.visible = true;
    return changed;
  }

  /** Hover, room focus and shade, destination marker and location pulse; returns whether any animates. */
  private drawEffects(now: number, dt: number, screen: Screen, scale: number, offset: { x: number; y: number }): boolean {
    let animating = false;
    // The room the member stands in is lit; the rest is shaded.
    const world = this.office.world;
    const [mx, my] = this.office.position();
    const areaIndex = world ? world.areaAt(mx, my) : -1;
    const area = areaIndex >= 0 ? this.map?.areas[areaIndex] : undefined;
    const inRoom = area?.kind === 'room';
    // Entering an area: the classic theme's banner.
    if (areaIndex !== this.memberArea) {
      const first = this.memberArea === null;
      this.memberArea = areaIndex;
      if (!first && area) this.showBanner(this.env.areaName(area.name));
    }
    if (inRoom) this.focusRoom = areaIndex;
    const target = inRoom ? 0.32 : 0;
    const before = this.shadeAlpha;
    this.shadeAlpha += (target - this.shadeAlpha) * (1 - Math.exp(-dt / 0.18));
    if (Math.abs(this.shadeAlpha - target) < 0.002) this.shadeAlpha = target;
    if (this.shadeAlpha !== before) animating = true;
    const focused = this.focusRoom >= 0 ? this.map?.areas[this.focusRoom] : undefined;
    if (focused && this.shadeAlpha > 0) {
      const rx = focused.x * WORLD_CELL * scale + offset.x;
      const ry = focused.y * WORLD_CELL * scale + offset.y;
      const rw = focused.w * WORLD_CELL * scale;
      const rh = focused.h * WORLD_CELL * scale;
      const a = this.shadeAlpha;
      this.shade.paint(`${rx},${ry},${rw},${rh},${a},${screen.width},${screen.height}`, (g) => {
        g.rect(0, 0, screen.width, Math.max(0, ry))
          .rect(0, ry + rh, screen.width, Math.max(0, screen.height - ry - rh))
          .rect(0, ry, Math.max(0, rx), rh)
          .rect(rx + rw, ry, Math.max(0, screen.width - rx - rw), rh)
          .fill({ color: INK, alpha: a });
        g.roundRect(rx, ry, rw, rh, 3).stroke({ width: 1.25, color: 0xaab3ef, alpha: a / 0.32 });
      });
    } else {
      this.shade.paint('', () => undefined);
      if (!inRoom && this.shadeAlpha === 0) this.focusRoom = -1;
    }

    const dest = this.office.mover.destination;
    const bursts = this.office.bursts(now);
    if (this.pulse && now - this.pulse.start >= PULSE_MS) {
      this.pulse = null;
      animating = true;
    }
    const pulse = this.pulse;
    const moving = dest !== null || bursts.length > 0 || pulse !== null;
    if (moving) animating = true;
    const hover = this.hover;
    // Marks that move are painted every frame; the hover outline only when it or the zoom changes.
    const effectsKey = moving ? `moving:${now}` : `hover:${hover?.join(',') ?? ''}@${scale}`;
    this.effects.paint(effectsKey, (g) => {
      if (hover) {
        const [x, y, w, h] = hover;
        if (w === 0 || h === 0)
          g.moveTo(x, y)
            .lineTo(x + w, y + h)
            .stroke({ width: 2 / scale, color: 0x6273e0 });
        else
          g.roundRect(x, y, w, h, 2)
            .fill({ color: 0x8e9bf0, alpha: 0.16 })
            .stroke({ width: 1 / scale, color: 0x6273e0 });
      }
      if (dest) {
        const p = (now % 700) / 700;
        const r = 3 + 3 * p;
        g.poly([dest.x, dest.y - r, dest.x + r, dest.y, dest.x, dest.y + r, dest.x - r, dest.y]).stroke({
          width: 1 / scale,
          color: TEAL,
          alpha: 1 - 0.6 * p,
        });
        g.circle(dest.x, dest.y, 1.5 / scale + 0.5).fill({ color: TEAL });
      }
      // High-five star bursts between the two hands.
      for (const burst of bursts) {
        const { rays, inner, outer, colour, width } = BURST_STYLE;
        for (let i = 0; i < rays; i++) {
          const a = (i / rays) * Math.PI * 2;
          g.moveTo(burst.x + Math.cos(a) * inner, burst.y + Math.sin(a) * inner).lineTo(
            burst.x + Math.cos(a) * outer,
            burst.y + Math.sin(a) * outer,
          );
        }
        g.stroke({ width, color: colour, alpha: burst.alpha });
      }
      if (pulse) {
        const p = ((now - pulse.start) % 900) / 900;
        g.circle(pulse.x, pulse.y, (6 + 14 * p) / Math.max(1, scale / 2)).stroke({ width: 2 / scale, color: PULSE, alpha: 1 - p });
      }
    });

    // An off-screen location pulse: an arrow at the screen's edge pointing to it.
    let arrow: number[] = [];
    if (pulse) {
      const sx = pulse.x * scale + offset.x;
      const sy = pulse.y * scale + offset.y;
      if (sx < 0 || sy < 0 || sx > screen.width || sy > screen.height) {
        const ax = Math.min(screen.width - 24, Math.max(24, sx));
        const ay = Math.min(screen.height - 24, Math.max(24, sy));
        const angle = Math.atan2(sy - ay, sx - ax);
        const tip = (d: number, turn: number): [number, number] => [ax + Math.cos(angle + turn) * d, ay + Math.sin(angle + turn) * d];
        arrow = [...tip(12, 0), ...tip(9, 2.5), ...tip(9, -2.5)];
      }
    }
    this.hudGraphics.paint(arrow.join(','), (g) => {
      if (arrow.length > 0) g.poly(arrow).fill({ color: PULSE });
    });
    return animating;
  }

  /** Door leaves and padlocks; returns whether any door moved. */
  private drawDoors(dt: number, classic: boolean): boolean {
    const world = this.office.world;
    const map = this.map;
    if (!world || !map) return false;
    const people = [...this.office.entities.values()].map((e) => ({ id: e.id, x: e.x, y: e.y }));
    let moved = false;
    for (const door of world.doors) {
      const target = doorTarget(door, {
        people,
        roomOf: (id) => {
          const e = this.office.entities.get(id);
          return e ? world.areaAt(e.x, e.y) : -1;
        },
        counts: (room, id) => !isPrivateOffice(map.areas[room]) || officeOwners(map.areas[room]).includes(id),
        locked: this.office.locked,
        deny: this.office.deny,
      });
      const open = easeDoor(door.open, target, dt);
      if (open !== door.open) moved = true;
      door.open = open;
    }
    // Painted again only when a door moved or a lock changed (a new map paints afresh).
    const locks = [...this.office.locked].join(',');
    const painted = `${classic}:${locks}`;
    if (!moved && painted === this.paintedDoors) return false;
    this.paintedDoors = painted;
    this.doorGraphics.clear();
    this.lockGraphics.clear();
    for (const door of world.doors) {
      paintDoor(this.doorGraphics, door, classic);
      if (this.office.locked.has(door.room)) paintPadlock(this.lockGraphics, door);
    }
    return true;
  }

  /** The banner's slide; returns whether it shows. */
  private placeBanner(now: number, screen: Screen): boolean {
    const banner = this.banner;
    if (!banner || this.theme !== 'classic') {
      this.bannerView.visible = false;
      this.banner = null;
      return false;
    }
    const age = now - banner.start;
    if (age >= BANNER_MS) {
      this.banner = null;
      this.bannerView.visible = false;
      return true;
    }
    const ease = (p: number): number => 1 - (1 - Math.min(1, Math.max(0, p))) ** 2;
    const shown =
      age < BANNER_SLIDE_MS
        ? ease(age / BANNER_SLIDE_MS)
        : age > BANNER_MS - BANNER_SLIDE_MS
          ? ease((BANNER_MS - age) / BANNER_SLIDE_MS)
          : 1;
    const rest = (this.env.topBar() ?? 48) + 12 + 19;
    this.bannerView.visible = true;
    this.bannerView.position.set(screen.width / 2, -40 + (rest + 40) * shown);
    return true;
  }

  /** For tests and the debug overlay: who is drawn where. */
  snapshot(): {
    stats: SceneStatistics;
    /** `depth`: the key the renderer draws the figure by (larger is in front). */
    people: { id: number; x: number; y: number; shown: boolean; depth: number; lift: number; tagTop: number; bubble: string | null }[];
    doors: { open: number; room: number; rect: PixelRect }[];
    scale: number;
    offset: { x: number; y: number };
    floor: number;
    banner: boolean;
    renderer: string;
    tagDraws: number;
  } {
    return {
      stats: { ...this.statistics },
      people: [...this.office.entities.values()].map((e) => ({
        id: e.id,
        x: e.x,
        y: e.y,
        shown: this.people.get(e.id)?.shown === true,
        depth: this.people.get(e.id)?.figure.zIndex ?? 0,
        lift: this.people.get(e.id)?.lift ?? 0,
        tagTop: (this.people.get(e.id)?.tagBase ?? 0) - (this.people.get(e.id)?.lift ?? 0),
        bubble: this.people.get(e.id)?.bubbleShown ?? null,
      })),
      doors: (this.office.world?.doors ?? []).map((d) => ({ open: d.open, room: d.room, rect: d.rect })),
      scale: this.scale,
      offset: { ...this.offset },
      floor: this.shownFloor,
      banner: this.banner !== null,
      renderer: this.app ? this.app.renderer.name : 'none',
      tagDraws: [...this.people.values()].reduce((sum, p) => sum + p.tag.draws, 0),
    };
  }

  get lastStepAt(): number {
    return this.lastStep;
  }
}
