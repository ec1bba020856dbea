// Wires the world view into the office session: the session calls the
// factory with the stage and the world; the view draws with the sprite
// catalogue's art and the avatar composer's characters given here. The
// mini view is handed the minimap.
import type { OfficeScene, SceneFactory } from '../session/scene';
import { pageInputBlocked } from '../session';
import { provideOfficeScene } from '../session/scene';
import type { SceneArt } from '../art/sceneArt';
import type { CharacterSource } from '../avatars/character';
import { provideMiniMap } from '../desktop/miniMapSlot';
import { diagnostics, liveSources } from '../diagnostics';
import type { MessageKey } from '../i18n/keys';
import { localizeAreaName, translate } from '../i18n/locale';
import { appStore } from '../store';
import { setCurrentView } from './currentView';
import { MiniViewMinimap } from './Minimap';
import type { SceneEnv } from './WorldView';

function pageEnv(stage: HTMLElement): SceneEnv {
  return {
    win: window,
    settings: () => appStore.get().settings,
    roster: () => appStore.get().roster,
    topBar: () => {
      const bar = document.querySelector('header');
      if (!bar) return null;
      return Math.max(0, bar.getBoundingClientRect().bottom - stage.getBoundingClientRect().top);
    },
    // The world's labels ask for their own keys, which the page's tables hold.
    translate: (key, params) => translate(key as MessageKey, params),
    areaName: localizeAreaName,
    onBattery: () => false,
    officeReady: () => appStore.get().ready,
    pointerBlocked: pageInputBlocked,
    floorChanged: (floor) => {
      appStore.patch({ floor });
    },
    profileChanged: () => undefined,
    recordError: (error) => {
      diagnostics.recordError('js_error', error);
    },
  };
}

/** Shown in the stage when no renderer can start; the panes and the keyboard still work. */
function showFailure(stage: HTMLElement): void {
  const note = document.createElement('p');
  note.className = 'empty-state stage-empty scene-failed';
  note.setAttribute('role', 'alert');
  note.textContent = translate('scene.failed');
  stage.append(note);
}

/** The catalogue's art and the composer's characters for one visit. */
export interface SceneSources {
  readonly art: SceneArt;
  readonly characters: CharacterSource;
}

// The renderer kit loads with the first office visit, not with the page.
// The renderer starts as soon as the kit is there, while the sources still
// load; the view is made when both are.
export function sceneFactory(sources: () => Promise<SceneSources>): SceneFactory {
  return async (stage, world, hooks): Promise<OfficeScene> => {
    const env = pageEnv(stage);
    const kit = import('./WorldView');
    const renderer = kit.then(({ startRenderer }) => startRenderer(env, stage));
    // A renderer that cannot start is reported once the view takes it.
    renderer.catch(() => undefined);
    let WorldView: typeof import('./WorldView').WorldView;
    let loaded: SceneSources;
    try {
      [{ WorldView }, loaded] = await Promise.all([kit, sources()]);
    } catch (error) {
      void renderer.then(
        (app) => {
          app.destroy(true, { children: true });
        },
        () => undefined,
      );
      throw error;
    }
    const view = new WorldView(loaded.art, loaded.characters, world, hooks, env);
    const destroy = view.destroy.bind(view);
    view.destroy = () => {
      setCurrentView(null);
      if (liveSources.render === view.stats) liveSources.render = null;
      stage.querySelector('.scene-failed')?.remove();
      destroy();
    };
    setCurrentView(view);
    liveSources.render = view.stats;
    try {
      await view.init(stage, renderer);
    } catch (error) {
      // Movement keeps running from the view's frame loop.
      diagnostics.recordError('js_error', error);
      showFailure(stage);
    }
    return view;
  };
}

/** At start-up: the scene the office session draws with, and the minimap the mini view shows. */
export function provideScene(sources: () => Promise<SceneSources>): void {
  provideOfficeScene(sceneFactory(sources));
  provideMiniMap(MiniViewMinimap);
}
