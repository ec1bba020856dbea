// The decoder half of every feature's registrations. Each delegates, for
// now, to the frame parser in validate.ts (same checks, same refusals), by
// handing it the message again as text; this is the one place where the
// shared contract's per-tag decoders replace them.
import type { ClientTag } from '../../../web/foundation/src/contract/protocol';
import type { Decoder, Handler, Receiver } from './feature';
import { parseClientMessage } from './validate';

function decoderOf<T extends ClientTag>(tag: T): Decoder<T> {
  return (value) => {
    const msg = parseClientMessage(JSON.stringify(value));
    return msg?.t === tag ? (msg as Extract<typeof msg, { t: T }>) : null;
  };
}

/** Registers `handle` for `tag`, with the tag's decoder. */
export function on<T extends ClientTag>(tag: T, handle: Handler<T>): Receiver<T> {
  return { decode: decoderOf(tag), handle };
}
