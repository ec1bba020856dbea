// @vitest-environment happy-dom
import { beforeAll, describe, expect, it } from 'vitest';
import { setLocale } from '../i18n/locale';
import { render } from '../test/render';
import { DesktopSettings } from './DesktopSettings';

beforeAll(() => {
  setLocale('en');
});

describe('the desktop settings in a browser', () => {
  it('say the setting needs the Windows app and offer nothing to switch', async () => {
    const view = await render(<DesktopSettings />);
    expect(view.container.textContent).toContain('This setting requires the Zarn app for Windows.');
    const boxes = [...view.container.querySelectorAll('input')];
    expect(boxes.length).toBeGreaterThan(5);
    expect(boxes.filter((box) => !box.disabled && !box.closest('fieldset:disabled'))).toEqual([]);
    view.unmount();
  });
});
