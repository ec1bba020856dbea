// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { byText, click, render, type Rendered } from '../test/render';
import { DiagnosticsSetting } from './DiagnosticsSetting';

describe('the diagnostics rows of the settings', () => {
  let view: Rendered | undefined;
  afterEach(() => {
    view?.unmount();
  });

  it('shows the Diagnostic ID and downloads the report', async () => {
    setLocale('en');
    const log = { id: '0123456789abcdef01234567', download: vi.fn() };
    view = await render(<DiagnosticsSetting log={log} />);
    expect(view.container.textContent).toContain('Diagnostic ID');
    expect(view.container.querySelector('.diagnostic-id')?.textContent).toBe('0123456789abcdef01234567');
    click(byText(view.container, 'button', 'Download report'));
    expect(log.download).toHaveBeenCalledTimes(1);
  });
});
