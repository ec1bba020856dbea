// Every server message the page handles, by tag. A tag nobody handles is
// ignored; "pong" never gets here (the socket answers it).
import type { ServerMessage } from '../../contract/protocol';
import type { HandlerTable, SessionContext } from '../context';
import { activityHandlers } from './activities';
import { chatHandlers } from './chat';
import { peopleHandlers } from './people';
import { worldHandlers } from './world';

// Every tag of the protocol but "pong" must have its handler here.
export const HANDLERS: Required<Omit<HandlerTable, 'pong'>> = {
  ...worldHandlers,
  ...peopleHandlers,
  ...chatHandlers,
  ...activityHandlers,
};

export function dispatch(ctx: SessionContext, message: { readonly t: string }, table: HandlerTable = HANDLERS): boolean {
  if (!Object.hasOwn(table, message.t)) return false;
  const handler = table[message.t as ServerMessage['t']];
  if (!handler) return false;
  handler(ctx, message);
  return true;
}
