// The visit itself: the greeting and a new map.
import type { MapRecord } from '@zarn/world';
import { sendPageEvent } from '../events/pageEvents';
import type { HandlerTable, SessionContext } from '../session/context';
import { flag, indices, isPoint, mapOf, num } from '../session/read';

// A room conversation takes its name and meeting flag from its area.
function refreshRoomConversation(ctx: SessionContext, map: MapRecord): void {
  const conv = ctx.store.get().conv;
  if (conv?.['kind'] !== 'r') return;
  const area = map.areas.find((candidate) => candidate.id === conv['area']);
  if (!area) return;
  ctx.store.patch({ conv: { ...conv, name: area.name, meeting: area.purpose === 'meeting' } });
}

export const visitHandlers = {
  hello: (ctx, message) => {
    ctx.hello(message);
  },

  map: (ctx, message) => {
    const map = mapOf(message.map);
    if (!map) return;
    const hasTeleport = isPoint(message.x, message.y);
    ctx.world.applyMap({
      t: 'map',
      map,
      ...(Array.isArray(message.deny) ? { deny: indices(message.deny) } : {}),
      rs: flag(message.rs),
      ...(hasTeleport ? { x: num(message.x), y: num(message.y) } : {}),
    });
    if (typeof message.cowork === 'boolean') ctx.state.cowork = message.cowork;
    ctx.scene?.setMap(map, [...ctx.world.deny]);
    refreshRoomConversation(ctx, map);
    sendPageEvent('zarn:map-updated');
  },
} satisfies HandlerTable;
