// Locking the own room, knocking on a locked one, answering a knock and
// the desktop desk check.
import type { SenderContext } from '../session/context';

export const roomsSenders = {
  lock: (ctx: SenderContext, locked: boolean): boolean => ctx.send({ t: 'lock', b: locked }),
  knock: (ctx: SenderContext, areaIndex: number): boolean => ctx.send({ t: 'knock', n: areaIndex }),
  answerKnock: (ctx: SenderContext, id: number, letIn: boolean): boolean => {
    const sent = ctx.send({ t: 'kans', id, b: letIn });
    if (ctx.store.get().knock?.['id'] === id) ctx.store.patch({ knock: null });
    return sent;
  },
  deskCheck: (ctx: SenderContext, id: number): boolean => ctx.send({ t: 'desk_check', id }),
};
