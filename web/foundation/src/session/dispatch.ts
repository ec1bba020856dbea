// Hands a server message to the handler of its tag. A tag nobody handles is
// ignored; "pong" never gets here (the socket answers it).
import type { ServerMessage } from '@zarn/contract';
import type { HandlerTable, SessionContext } from './context';

export function dispatch(ctx: SessionContext, message: { readonly t: string }, table: HandlerTable): boolean {
  if (!Object.hasOwn(table, message.t)) return false;
  const handler = table[message.t as ServerMessage['t']];
  if (!handler) return false;
  handler(ctx, message);
  return true;
}
