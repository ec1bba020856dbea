// A second window the page fills itself (the host's separate mini window,
// or the browser's picture-in-picture window): it gets the page's language,
// appearance and style sheets, and keeps the first two in step.
const COPIED_ATTRIBUTES = ['lang', 'data-appearance', 'data-appearance-scheme', 'data-theme'] as const;

function copyAttributes(from: HTMLElement, to: HTMLElement): void {
  for (const name of COPIED_ATTRIBUTES) {
    const value = from.getAttribute(name);
    if (value === null) to.removeAttribute(name);
    else to.setAttribute(name, value);
  }
}

function copyStyleSheets(from: Document, to: Document): void {
  for (const node of from.querySelectorAll('link[rel="stylesheet"], style')) {
    if (node instanceof HTMLLinkElement) {
      const link = to.createElement('link');
      link.rel = 'stylesheet';
      link.href = node.href;
      to.head.append(link);
    } else {
      const style = to.createElement('style');
      style.textContent = node.textContent;
      to.head.append(style);
    }
  }
}

// Prepares `surface` and returns the element to render into, and the
// function that stops keeping it in step.
export function adoptSurface(main: Document, surface: Document, title: string): { container: HTMLElement; release: () => void } {
  const root = surface.documentElement;
  copyAttributes(main.documentElement, root);
  copyStyleSheets(main, surface);
  surface.title = title;
  const observer = new MutationObserver(() => {
    copyAttributes(main.documentElement, root);
  });
  observer.observe(main.documentElement, { attributes: true, attributeFilter: [...COPIED_ATTRIBUTES] });
  surface.body.replaceChildren();
  surface.body.className = 'mini-surface';
  const container = surface.createElement('div');
  container.className = 'mini-root';
  surface.body.append(container);
  return {
    container,
    release: () => {
      observer.disconnect();
    },
  };
}
