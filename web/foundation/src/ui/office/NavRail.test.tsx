// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { click, press, render, type Rendered } from '../../test/render';

async function loadRail() {
  vi.resetModules();
  const locale = await import('../../i18n/locale');
  locale.setLocale('en');
  const { appStore } = await import('../../store');
  const { NavRail } = await import('./NavRail');
  appStore.patch({
    space: { slug: 'team', name: 'Team' },
    spaces: [
      { slug: 'team', name: 'Team' },
      { slug: 'lab', name: 'Lab' },
    ],
    canCreateSpaces: true,
  });
  return NavRail;
}

describe('the workspace menu', () => {
  let view: Rendered | undefined;
  afterEach(() => {
    view?.unmount();
    view = undefined;
  });

  it('is used from the keyboard: focus on the first item, arrows, Home and End move, Esc closes back to its button', async () => {
    const NavRail = await loadRail();
    view = await render(<NavRail pane={null} onPane={vi.fn()} onDialog={vi.fn()} />);
    const opener = view.container.querySelector<HTMLButtonElement>('[aria-haspopup="menu"]');
    click(opener);
    const names = () => (document.activeElement as HTMLElement | null)?.textContent;
    expect(opener?.getAttribute('aria-expanded')).toBe('true');
    expect(names()).toBe('Team');
    const steps: [string, string][] = [
      ['ArrowDown', 'Lab'],
      ['ArrowUp', 'Team'],
      ['ArrowUp', 'New space'],
      ['ArrowDown', 'Team'],
      ['End', 'New space'],
      ['Home', 'Team'],
    ];
    for (const [key, expected] of steps) {
      press(document.activeElement ?? document.body, key);
      expect(names(), key).toBe(expected);
    }
    press(document.activeElement ?? document.body, 'Escape');
    expect(view.container.querySelector('[role="menu"]')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });
});
