// @vitest-environment happy-dom
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { onPageEvent } from '../events/pageEvents';
import { byText, click, press, render, type Rendered } from '../test/render';
import { Dialog } from './Dialog';

function Opener({ onClose }: { readonly onClose?: () => void }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button
        type="button"
        onClick={() => {
          setOpen(true);
        }}
      >
        open
      </button>
      {open && (
        <Dialog
          title="Settings"
          onClose={() => {
            onClose?.();
            setOpen(false);
          }}
        >
          <button type="button">first</button>
          <input aria-label="middle" />
          <button type="button">last</button>
        </Dialog>
      )}
    </>
  );
}

describe('Dialog', () => {
  let view: Rendered | undefined;
  afterEach(() => {
    view?.unmount();
    view = undefined;
  });

  it('is a labelled modal dialog that takes the focus and pauses movement input', async () => {
    const paused = vi.fn();
    const off = onPageEvent('zarn:pause-input', paused);
    view = await render(<Opener />);
    click(byText(view.container, 'button', 'open'));
    off();
    const dialog = view.container.querySelector('[role="dialog"]');
    expect(dialog?.getAttribute('aria-modal')).toBe('true');
    const title = document.getElementById(dialog?.getAttribute('aria-labelledby') ?? '');
    expect(title?.textContent).toBe('Settings');
    expect(document.activeElement?.textContent).toBe('first');
    expect(paused).toHaveBeenCalledTimes(1);
  });

  it('keeps Tab and Shift+Tab inside', async () => {
    view = await render(<Opener />);
    click(byText(view.container, 'button', 'open'));
    const last = byText(view.container, 'button', 'last');
    last?.focus();
    press(last ?? window, 'Tab');
    expect(document.activeElement?.textContent).toBe('first');
    press(document.activeElement ?? window, 'Tab', { shiftKey: true });
    expect(document.activeElement?.textContent).toBe('last');
  });

  it('closes on Esc and gives the focus back to what had it', async () => {
    const closed = vi.fn();
    view = await render(<Opener onClose={closed} />);
    const opener = byText(view.container, 'button', 'open');
    opener?.focus();
    click(opener);
    press(document.activeElement ?? window, 'Escape');
    expect(closed).toHaveBeenCalledTimes(1);
    expect(view.container.querySelector('[role="dialog"]')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });
});
