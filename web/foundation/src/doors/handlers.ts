// Doors: a door to another space asks the doors feature to offer it.
import type { HandlerTable } from '../session/context';
import { int } from '../session/read';

export const doorsHandlers = {
  gate: (ctx, message) => {
    const index = int(message.i, -1);
    if (index >= 0) ctx.gate(index);
  },
} satisfies HandlerTable;
