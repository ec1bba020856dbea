// The `w` stream: once per tick, each page gets who moved in its view and
// who left it. A view is the square of interest cells the page asked for
// (`view`) around its own person.
import type { WorldMove } from '@zarn/contract';
import { INTEREST_CELL } from '@zarn/world';
import type { Person } from './person';

/** Position messages use pixels rounded to 1/100: the page's tolerance is 0.1. */
export const px = (v: number): number => Math.round(v * 100) / 100;

export class WorldStream {
  // Moved or turned since the last tick.
  readonly moved = new Set<Person>();
  // Left view for everybody (left the office, turned invisible) since the last tick.
  readonly gone = new Set<number>();

  /**
   * One `w` per person: who moved in their view, who left it. Each entry is
   * formatted once per tick and shared by every page that gets it.
   */
  flush(people: ReadonlyMap<number, Person>, now: number): void {
    const moved = this.moved;
    const gone = this.gone;
    const entries = new Map<Person, string>();
    const entry = (p: Person): string => {
      let text = entries.get(p);
      if (text === undefined) {
        const move: WorldMove = [p.id, px(p.body.x), px(p.body.y), p.body.bits];
        text = JSON.stringify(move);
        entries.set(p, text);
      }
      return text;
    };
    for (const viewer of people.values()) {
      const cx = Math.floor(viewer.body.x / INTEREST_CELL);
      const cy = Math.floor(viewer.body.y / INTEREST_CELL);
      const full = viewer.rescan || cx !== viewer.cellX || cy !== viewer.cellY;
      if (!full && moved.size === 0 && gone.size === 0) continue;
      viewer.rescan = false;
      viewer.cellX = cx;
      viewer.cellY = cy;
      const n = viewer.view;
      const m: string[] = [];
      const l: number[] = [];
      const consider = (p: Person): void => {
        if (p === viewer) return;
        const inView =
          p.visible && Math.abs(Math.floor(p.body.x / INTEREST_CELL) - cx) <= n && Math.abs(Math.floor(p.body.y / INTEREST_CELL) - cy) <= n;
        if (inView) {
          if (moved.has(p) || !viewer.known.has(p.id)) {
            viewer.known.add(p.id);
            m.push(entry(p));
          }
        } else if (viewer.known.delete(p.id)) {
          l.push(p.id);
        }
      };
      if (full) for (const p of people.values()) consider(p);
      else for (const p of moved) consider(p);
      for (const id of gone) if (viewer.known.delete(id)) l.push(id);
      if (full) {
        // Ids known from before that are no longer in the office.
        for (const id of viewer.known) {
          if (!people.has(id)) {
            viewer.known.delete(id);
            l.push(id);
          }
        }
      }
      if (m.length === 0 && l.length === 0) continue;
      // The JSON of a WorldMessage, put together from the shared entries.
      const parts = ['{"t":"w"'];
      if (m.length > 0) parts.push(`,"m":[${m.join(',')}]`);
      if (l.length > 0) parts.push(`,"l":[${l.join(',')}]`);
      parts.push('}');
      viewer.link.send(parts.join(''));
    }
    for (const p of moved) p.sentAt = now;
    moved.clear();
    gone.clear();
  }
}
