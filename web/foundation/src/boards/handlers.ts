// Physical whiteboards: which board is open; the board feature reads the
// strokes.
import type { BoardMessage } from '@zarn/contract';
import type { HandlerTable } from '../session/context';
import { text } from '../session/read';

const BOARD_OPS: ReadonlySet<string> = new Set(['state', 'draw', 'del', 'clear', 'closed']);

export const boardsHandlers = {
  wb: (ctx, message) => {
    const op = text(message.op);
    if (!BOARD_OPS.has(op)) return;
    const key = text(message.bk);
    if (op === 'state' && key !== '') ctx.store.patch({ boardKey: key });
    else if (op === 'closed') ctx.store.patch({ boardKey: '' });
    ctx.features.board?.(message as BoardMessage);
  },
} satisfies HandlerTable;
