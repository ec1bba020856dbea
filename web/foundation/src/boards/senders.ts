// Closing the dialog of a physical whiteboard.
import type { SenderContext } from '../session/context';

export const boardsSenders = {
  board: (ctx: SenderContext, boardKey: string): boolean => ctx.send({ t: 'wb', bk: boardKey, op: 'close' }),
};
