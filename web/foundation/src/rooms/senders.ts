// Locking the own room, knocking on a locked one, answering a knock, the
// desktop desk check and walking to an area.
import type { SenderContext } from '../session/context';
import { walkTarget } from './walkTarget';

export const roomsSenders = {
  lock: (ctx: SenderContext, locked: boolean): boolean => ctx.send({ t: 'lock', b: locked }),
  knock: (ctx: SenderContext, areaIndex: number): boolean => ctx.send({ t: 'knock', n: areaIndex }),
  answerKnock: (ctx: SenderContext, id: number, letIn: boolean): boolean => {
    const sent = ctx.send({ t: 'kans', id, b: letIn });
    if (ctx.store.get().knock?.['id'] === id) ctx.store.patch({ knock: null });
    return sent;
  },
  deskCheck: (ctx: SenderContext, id: number): boolean => ctx.send({ t: 'desk_check', id }),
  // The rooms list's "walk to": a guided walk to a free cell in the area, or
  // onto the stairs when the area is on another storey.
  walkToArea: (ctx: SenderContext, areaIndex: number): boolean => {
    const world = ctx.world;
    const cell = world?.world ? walkTarget(world.world, areaIndex, world.position()[1]) : null;
    if (!world || !cell) return false;
    world.goToCell(cell.x, cell.y);
    return true;
  },
};
