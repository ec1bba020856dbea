// Renders a view into the happy-dom document with React's act().
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface Rendered {
  readonly container: HTMLElement;
  unmount(): void;
}

export async function render(node: ReactNode): Promise<Rendered> {
  const container = document.createElement('div');
  document.body.append(container);
  let root: Root | undefined;
  await act(async () => {
    root = createRoot(container);
    root.render(node);
    await Promise.resolve();
  });
  return {
    container,
    unmount() {
      act(() => {
        root?.unmount();
      });
      container.remove();
    },
  };
}

export async function flush(): Promise<void> {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

export function press(target: Element | Window, key: string, init: KeyboardEventInit = {}): void {
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init }));
  });
}

export function click(element: Element | null | undefined): void {
  if (!(element instanceof HTMLElement)) throw new Error('nothing to click');
  act(() => {
    element.click();
  });
}

export function byText(root: ParentNode, selector: string, text: string): HTMLElement | undefined {
  return [...root.querySelectorAll<HTMLElement>(selector)].find((element) => element.textContent.trim() === text);
}

// For lazily loaded parts: lets React and the module loader work until the
// element appears (or gives up after about two seconds).
export async function waitForElement(root: ParentNode, selector: string): Promise<Element> {
  for (let i = 0; i < 100; i++) {
    const found = root.querySelector(selector);
    if (found) return found;
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
  }
  throw new Error(`${selector} did not appear`);
}

// Sets a field's value the way typing does, so React sees the change.
export function typeInto(element: Element | null | undefined, value: string): void {
  if (!(element instanceof HTMLInputElement) && !(element instanceof HTMLTextAreaElement)) throw new Error('nothing to type into');
  const prototype = element instanceof HTMLInputElement ? HTMLInputElement.prototype : HTMLTextAreaElement.prototype;
  act(() => {
    Object.getOwnPropertyDescriptor(prototype, 'value')?.set?.call(element, value);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

// The input of a label whose text is `text`.
export function field(root: ParentNode, text: string): HTMLInputElement {
  const label = [...root.querySelectorAll('label')].find((candidate) => candidate.querySelector('span')?.textContent.trim() === text);
  const input = label?.querySelector('input');
  if (!input) throw new Error(`no field labelled ${text}`);
  return input;
}

export function submit(form: Element | null | undefined): void {
  if (!(form instanceof HTMLFormElement)) throw new Error('no form');
  act(() => {
    form.requestSubmit();
  });
}
