// @vitest-environment happy-dom
// The world view without a graphics device (this environment has neither
// WebGL nor a 2-D canvas): it says the renderer failed, yet the office keeps
// walking and becomes ready, and it asks the character source what it needs.
import type { AvatarRecord, MapRecord } from '@zarn/contract';
import { testWorld } from '@zarn/world/testing/world';
import { Texture, type Application } from 'pixi.js';
import { describe, expect, it } from 'vitest';
import type { SceneArt } from '../art/sceneArt';
import type { Animation, Character, CharacterSource } from '../avatars/character';
import type { LoopScheduler } from './frameLoop';
import { WorldView, type SceneEnv } from './WorldView';

const MAP: MapRecord = {
  w: 40,
  h: 10,
  walls: Array.from({ length: 10 }, () => '.'.repeat(40)),
  props: [],
  areas: [],
  spawn: { x: 0, y: 0 },
};

function fakes() {
  const painted: string[] = [];
  const art: SceneArt = {
    paint: (map) => {
      painted.push(`${map.w}x${map.h}`);
      return { floor: document.createElement('canvas'), scale: 1, pieces: [], packReady: true };
    },
    onPackReady: () => () => undefined,
    studioLook: (theme) => theme !== 'classic',
    seats: () => undefined,
  };
  const preloaded: AvatarRecord[][] = [];
  const wave: Animation = { fps: 10, loop: false, frames: [[Texture.EMPTY]], durationMs: 900 };
  const character: Character = {
    animations: new Map([
      ['idle', { fps: 1, loop: true, frames: [[Texture.EMPTY]] }],
      ['wave', wave],
      ['special', wave],
    ]),
    cell: [16, 24],
    anchor: [8, 23],
    worldWidth: 16,
  };
  const characters: CharacterSource = {
    characterFor: () => character,
    frameOf: () => Texture.EMPTY,
    oneShotFinished: () => true,
    subscribe: () => () => undefined,
    preload: (looks) => {
      preloaded.push([...looks]);
      return Promise.resolve();
    },
    enableCollections: () => undefined,
  };
  return { art, characters, painted, preloaded };
}

// Animation frames never come; the loop's timer does the stepping.
function manualClock() {
  let time = 0;
  const timers: { fn: () => void; ms: number; next: number }[] = [];
  const scheduler: LoopScheduler = {
    now: () => time,
    requestFrame: () => 0,
    cancelFrame: () => undefined,
    setInterval: (fn, ms) => {
      const t = { fn, ms, next: time + ms };
      timers.push(t);
      return t;
    },
    clearInterval: (h) => {
      timers.splice(timers.indexOf(h as (typeof timers)[number]), 1);
    },
  };
  const run = (until: number) => {
    for (; time <= until; time += 10) {
      for (const t of timers) {
        if (time < t.next) continue;
        t.next += t.ms;
        t.fn();
      }
    }
  };
  return { scheduler, run, now: () => time };
}

function testEnv(scheduler: LoopScheduler): SceneEnv {
  const ignore = () => undefined;
  return {
    win: window,
    settings: () => ({ eco: false }),
    roster: () => new Map(),
    topBar: () => null,
    translate: (key) => key,
    areaName: (name) => name,
    onBattery: () => false,
    officeReady: () => true,
    pointerBlocked: () => false,
    floorChanged: ignore,
    profileChanged: ignore,
    recordError: ignore,
    scheduler,
  };
}

describe('WorldView without a renderer', () => {
  it('fails to start drawing but keeps the office walking, ready and composed', async () => {
    const { art, characters, painted, preloaded } = fakes();
    const clock = manualClock();
    let view: WorldView | null = null;
    const { world, sent } = testWorld(clock.now, {
      look: (e) => view?.look(e) ?? { has: () => false, duration: () => 0 },
      hasSpecial: (e) => view?.hasSpecial(e) ?? false,
    });
    const baked: boolean[] = [];
    const env = testEnv(clock.scheduler);
    view = new WorldView(art, characters, world, { onBaked: (ready) => baked.push(ready) }, env);
    const stage = document.createElement('div');
    await expect(view.init(stage)).rejects.toBeDefined();
    expect(view.drawing).toBe(false);

    world.hello({
      t: 'hello',
      you: 1,
      role: 'member',
      status: 'available',
      office: 'Office',
      map: MAP,
      chat: [],
      roster: [{ id: 1, n: 'Me', s: 'available' }],
      cfg: { x: 40, y: 40, speed: 72 },
    });
    view.setMap(MAP, []);
    // Nothing to bake without a renderer: the install reports at once.
    expect(baked).toEqual([true]);
    expect(painted).toEqual([]);

    world.press('key:ArrowRight', 'right');
    clock.run(3000);
    expect(world.position()[0]).toBeGreaterThan(40 + 72 * 2.5);
    expect(sent.filter((m) => m.x === 1).length).toBeGreaterThanOrEqual(6);

    // What a character can play comes from the character source.
    const me = world.entities.get(1);
    expect(me).toBeDefined();
    if (me) {
      expect(view.look(me).has('wave')).toBe(true);
      expect(view.look(me).has('dance')).toBe(false);
      expect(view.look(me).duration('wave')).toBe(900);
      expect(view.hasSpecial(me)).toBe(true);
    }
    await view.prepareCharacters([{ id: 2, n: 'Bo', s: 'available', av: { sk: 2 } }], 'frog');
    expect(preloaded).toEqual([[{ sk: 2 }, { co: 'frog' }]]);

    view.destroy();
    const at = world.position()[0];
    clock.run(4000);
    expect(world.position()[0]).toBe(at);
  });

  it('destroys a renderer started before the view once it arrives after the view was destroyed', async () => {
    const { art, characters } = fakes();
    const clock = manualClock();
    const { world } = testWorld(clock.now);
    const view = new WorldView(art, characters, world, { onBaked: () => undefined }, testEnv(clock.scheduler));
    let arrive: (app: Application) => void = () => undefined;
    const late = new Promise<Application>((resolve) => {
      arrive = resolve;
    });
    const stage = document.createElement('div');
    const started = view.init(stage, late);
    view.destroy();
    const destroyed: unknown[][] = [];
    arrive({ destroy: (...args: unknown[]) => destroyed.push(args) } as unknown as Application);
    await started;
    expect(destroyed).toEqual([[true, { children: true }]]);
    expect(view.drawing).toBe(false);
    expect(stage.children.length).toBe(0);
  });
});
