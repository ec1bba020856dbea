// The decoder half of every feature's registrations: the contract's decoder
// for the tag, with a refusal dropped (null) like any malformed frame.
import { clientDecoders, refused, type ClientMessageOf, type ClientTag } from '@zarn/contract';
import type { Decoder, Handler, Receiver } from './feature';

function decoderOf<T extends ClientTag>(tag: T): Decoder<T> {
  const decode = clientDecoders[tag] as (value: unknown) => ClientMessageOf<T> | object;
  return (value) => {
    const msg = decode(value);
    return refused(msg) ? null : (msg as ClientMessageOf<T>);
  };
}

/** Registers `handle` for `tag`, with the tag's decoder. */
export function on<T extends ClientTag>(tag: T, handle: Handler<T>): Receiver<T> {
  return { decode: decoderOf(tag), handle };
}
