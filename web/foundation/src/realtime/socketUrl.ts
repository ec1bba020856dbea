// The address of the office socket: same host as the page, "/ws", the space
// router's query (the space, and the door origin once after a door) and the
// diagnostics id. No credentials: the browser sends the page's cookies with
// the upgrade request.

export function socketUrl(location: Pick<Location, 'protocol' | 'host'>, query: URLSearchParams, diagnosticsId: string): string {
  const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
  const params = new URLSearchParams(query);
  params.set('diag', diagnosticsId);
  return `${scheme}://${location.host}/ws?${params.toString()}`;
}
