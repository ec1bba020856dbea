// Turns one text frame into a typed client message, or null. The contract's
// decoders check every field a handler reads (type and range), so handlers
// never see a wrong type; fields a message does not declare are left out.
// Unknown tags are null like any other malformed frame.
import { clientMessage, refused, type ClientMessage } from '@zarn/contract';

export function parseClientMessage(text: string): ClientMessage | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  const message = clientMessage(value);
  return refused(message) ? null : message;
}
