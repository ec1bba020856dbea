// @vitest-environment happy-dom
import { describe, expect, it, vi, afterEach, beforeEach } from 'vitest';
import { MANIFEST_URL } from '../avatars/manifest';
import { SLOT } from '../avatars/look';
import { collectionEntry, makeComposer } from '../avatars/test/composer';
import { tinyManifestJson } from '../avatars/test/fixtures';
import { setLocale } from '../i18n/locale';
import { storeFromStorage } from '../store/initialState';
import type { AppStore } from '../store/appStore';
import { DEFAULT_AVATAR, type Avatar } from '../store/records';
import { fakeApi, json } from '../test/fakeApi';
import { byText, click, flush, render, type Rendered } from '../test/render';
import { AvatarEditor } from './AvatarEditor';
import { saveLook } from './profileActions';

let view: Rendered | undefined;
let store: AppStore;

beforeEach(() => {
  localStorage.clear();
  setLocale('en');
  store = storeFromStorage();
});
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.unstubAllGlobals();
});

async function open(fixture: Parameters<typeof makeComposer>[0], save?: (avatar: Avatar) => Promise<boolean>) {
  const { composer, requests, release } = makeComposer(fixture);
  view = await render(<AvatarEditor store={store} avatar={store.get().myAvatar} characters={composer} {...(save ? { save } : {})} />);
  click(byText(view.container, 'button', 'Change your look'));
  await flush();
  const dialog = document.querySelector('[role="dialog"]');
  if (!(dialog instanceof HTMLElement)) throw new Error('no dialog');
  return { dialog, requests, composer, release };
}

// Lets loads, digests and notifications run until the condition holds (or gives up).
async function until(condition: () => boolean): Promise<void> {
  for (let round = 0; round < 50 && !condition(); round += 1) await flush();
}

const button = (root: ParentNode, label: string) => root.querySelector<HTMLButtonElement>(`button[aria-label="${label}"]`);

describe('the avatar dialog', () => {
  it('edits the constructor look and keeps it only on "Done"', async () => {
    const { dialog } = await open({ json: { [MANIFEST_URL]: tinyManifestJson() } });
    expect(dialog.querySelector('h2, [id]')?.textContent).toContain('Edit avatar');
    expect(dialog.querySelectorAll('canvas[role="img"]')).toHaveLength(4);
    // Hair has three parts; stepping back from the first gives the last.
    click(button(dialog, 'Previous: Haircut'));
    click(button(dialog, 'Top colour: colour 3'));
    expect(store.get().myAvatar.lk).toBeUndefined();
    click(byText(dialog, 'button', 'Done'));
    await flush();
    const look = store.get().myAvatar.lk ?? [];
    expect([look[SLOT.hair], look[SLOT.topColor], look.length]).toStrictEqual([2, 2, 22]);
    // The old look had no face slots: it was given the default face while edited.
    expect([look[SLOT.eyes], look[SLOT.mouth]]).toStrictEqual([1, 1]);
    expect(document.querySelector('[role="dialog"]')).toBeNull();
  });

  it('without a manifest offers the figure only and says why', async () => {
    const { dialog } = await open({});
    expect(dialog.textContent).toContain('Detailed looks are not available right now');
    expect(button(dialog, 'Next: Hair style')).not.toBeNull();
    expect(button(dialog, 'Next: Haircut')).toBeNull();
  });

  it('keeps the dialog and the old look when saving fails', async () => {
    const save = vi.fn(() => Promise.resolve(false));
    const { dialog } = await open({}, save);
    click(button(dialog, 'Next: Shirt'));
    click(byText(dialog, 'button', 'Done'));
    await flush();
    expect(save).toHaveBeenCalledWith(expect.objectContaining({ sh: 5 }));
    expect(store.get().myAvatar.sh).toBe(DEFAULT_AVATAR.sh);
    expect(document.querySelector('[role="dialog"]')).not.toBeNull();
  });

  it('waits for the chosen outfit, says when its artwork failed and retries it', async () => {
    const bytes = new Uint8Array([9, 9, 9]);
    const sheets: Record<string, Uint8Array<ArrayBuffer>> = {};
    const { dialog, requests, release } = await open({
      catalogue: { 'outfit:frog': await collectionEntry('outfit', 'frog', bytes) },
      sheets,
      hold: true,
    });
    expect(dialog.textContent).toContain('Loading wardrobe…');
    expect((byText(dialog, 'button', 'Done') as HTMLButtonElement | undefined)?.disabled).toBe(true);
    for (let attempt = 0; attempt < 3; attempt += 1) {
      release();
      await flush();
    }
    await until(() => dialog.textContent.includes('Some artwork could not load.'));
    expect(dialog.textContent).toContain('Some artwork could not load.');
    const attempts = requests.length;
    sheets['outfit-frog.png'] = bytes;
    click(byText(dialog, 'button', 'Retry artwork'));
    await flush();
    expect(dialog.textContent).toContain('Loading wardrobe…');
    release();
    await until(() => !((byText(dialog, 'button', 'Done') as HTMLButtonElement | undefined)?.disabled ?? true));
    expect(requests.length).toBe(attempts + 1);
    expect(dialog.textContent).not.toContain('Some artwork could not load.');
    expect((byText(dialog, 'button', 'Done') as HTMLButtonElement | undefined)?.disabled).toBe(false);
  });
});

describe('saving a look with the profile', () => {
  it('puts the name and the normalised look, and refuses on failure with the toast', async () => {
    const api = fakeApi({ 'PUT /api/profile': new Response(null, { status: 204 }) });
    const look = { ...DEFAULT_AVATAR, co: '', lk: [1, 2, 3], pt: 4 };
    expect(await saveLook('Ann', look, store)).toBe(true);
    expect(api.of('PUT /api/profile')[0]?.body).toEqual({ name: 'Ann', avatar: { sk: 1, hs: 0, hc: 1, sh: 4, pa: 1, co: 'frog', pt: 0 } });
    fakeApi({ 'PUT /api/profile': json({ code: 'avatar' }, 400) });
    expect(await saveLook('Ann', look, store)).toBe(false);
    expect(store.get().toast).toBe('Could not save the profile');
  });
});
