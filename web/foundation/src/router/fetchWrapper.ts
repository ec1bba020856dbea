// Adds the current space to REST calls: every request to "/api/..." on the
// page's own origin carries X-Space unless it already names a space itself
// (modules working on another space's document do) or no slug is known.

export const SPACE_HEADER = 'X-Space';

function requestUrl(input: RequestInfo | URL): string {
  if (typeof input === 'string') return input;
  if (input instanceof URL) return input.href;
  return input.url;
}

export function isApiAddress(address: string, origin: string): boolean {
  return address.startsWith('/api/') || address.startsWith(`${origin}/api/`);
}

export function withSpaceHeader(fetchFn: typeof fetch, currentSlug: () => string, origin: () => string): typeof fetch {
  return (input, init) => {
    const slug = currentSlug();
    if (slug === '' || !isApiAddress(requestUrl(input), origin())) return fetchFn(input, init);
    // A Request carries its own headers; init.headers, when given, replaces them.
    const headers = new Headers(init?.headers ?? (input instanceof Request ? input.headers : undefined));
    if (headers.has(SPACE_HEADER)) return fetchFn(input, init);
    headers.set(SPACE_HEADER, slug);
    return fetchFn(input, { ...init, headers });
  };
}
