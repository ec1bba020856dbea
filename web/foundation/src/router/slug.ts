// Space addresses: "/s/" + a slug of 1 to 40 characters from a-z, 0-9 and
// "-". Upper case is not folded: "/s/Team" is not a space address.
export const SLUG_PATTERN = /^[a-z0-9-]{1,40}$/u;

export function isSlug(text: string): boolean {
  return SLUG_PATTERN.test(text);
}

// The slug of a space address ("/s/<slug>", optionally with a trailing
// slash), else "".
export function slugFromPath(pathname: string): string {
  const match = /^\/s\/([^/]*)\/?$/u.exec(pathname);
  const slug = match?.[1] ?? '';
  return isSlug(slug) ? slug : '';
}

export const HUB_ROOTS = ['/updates', '/docs', '/achievements', '/collection', '/profile', '/team'] as const;

// Hub pages: the hub roots and the paths below them.
export function isHubPath(pathname: string): boolean {
  return HUB_ROOTS.some((root) => pathname === root || pathname.startsWith(`${root}/`));
}
