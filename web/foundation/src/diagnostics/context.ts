// The page context merged into every diagnostic record: connection, call,
// devices, renderer speed, visibility, network and the own status. The
// renderer and the call views register their figures here while they run.
import type { AppState } from '../store/appStore';

const CONN_STATES = ['connecting', 'open', 'reconnecting', 'replaced'] as const;
const CALL_STATES = ['connecting', 'live', 'reconnecting', 'failed'] as const;
const STATUSES = ['available', 'busy', 'away', 'invisible'] as const;

export interface RenderStats {
  // Frames drawn so far; a counter that stops moving means a stuck renderer.
  frames(): number;
  fps(): number;
  // Mean frame time in milliseconds.
  frameMs(): number;
}

export interface LiveSources {
  render: RenderStats | null;
  // Number of video tiles shown by the call views.
  tiles: (() => number) | null;
}

export const liveSources: LiveSources = { render: null, tiles: null };

export interface PageFacts {
  readonly visible: boolean;
  readonly online: boolean;
}

function indexIn(list: readonly string[], value: unknown): number {
  return typeof value === 'string' ? list.indexOf(value) : -1;
}

export function pageContext(state: AppState, facts: PageFacts, sources: LiveSources = liveSources): Record<string, number> {
  const conv = state.conv;
  const members = conv?.['members'];
  const context: Record<string, number> = {
    conn: indexIn(CONN_STATES, state.conn),
    call: conv ? indexIn(CALL_STATES, conv['state']) : -1,
    members: conv && Array.isArray(members) ? members.length : 0,
    flags: Number(state.mic) + 2 * Number(state.cam) + 4 * Number(state.sharing),
    visible: facts.visible ? 1 : 0,
    online: facts.online ? 1 : 0,
    status: indexIn(STATUSES, state.status),
  };
  if (sources.tiles) context['tiles'] = sources.tiles();
  if (sources.render) {
    context['fps'] = sources.render.fps();
    context['ms'] = sources.render.frameMs();
  }
  return context;
}
