// The identity of a web build: the address of the page's entry module joined
// with that of its style sheet. Read from the DOM, since inside the desktop
// host a module's own URL is the host's asset scheme.

const SCRIPT = /^\/assets\/index-[A-Za-z0-9_-]+\.js$/u;
const STYLE = /^\/assets\/index-[A-Za-z0-9_-]+\.css$/u;

function pathOf(address: string | null, base: string): string {
  if (address === null) return '';
  try {
    return new URL(address, base).pathname;
  } catch {
    return '';
  }
}

// "" when the document has no recognisable entry module.
export function buildIdOf(doc: ParentNode, base: string): string {
  const script = [...doc.querySelectorAll('script[type="module"][src]')]
    .map((element) => pathOf(element.getAttribute('src'), base))
    .find((path) => SCRIPT.test(path));
  if (script === undefined) return '';
  const style =
    [...doc.querySelectorAll('link[rel="stylesheet"][href]')]
      .map((element) => pathOf(element.getAttribute('href'), base))
      .find((path) => STYLE.test(path)) ?? '';
  return `${script} ${style}`;
}

export function buildIdOfHtml(html: string, base: string): string {
  return buildIdOf(new DOMParser().parseFromString(html, 'text/html'), base);
}
