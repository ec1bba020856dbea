import { describe, expect, it } from 'vitest';
import { Refusal, type Decoder } from './decode';
import { gateRequest } from './doors';
import { createSpaceRequest } from './spaces';

const refusal = (code: string, field?: string) => new Refusal(code, field);

describe('space and door request bodies', () => {
  it.each<[what: string, decoder: Decoder<unknown>, body: unknown, expected: unknown]>([
    ['a space name, trimmed', createSpaceRequest, { space: '  Team  ' }, { space: 'Team' }],
    ['a space name of 40 code points', createSpaceRequest, { space: 'й'.repeat(40) }, { space: 'й'.repeat(40) }],
    ['a space name of 41', createSpaceRequest, { space: 'x'.repeat(41) }, refusal('name')],
    ['a space name with a tab', createSpaceRequest, { space: 'tab\there' }, refusal('name')],
    ['a space name with a line separator', createSpaceRequest, { space: 'a\u2028b' }, refusal('name')],
    ['the first door', gateRequest, { i: 0 }, { i: 0 }],
    ['a door index as text', gateRequest, { i: '0' }, refusal('i')],
    ['a door index beyond any map', gateRequest, { i: 1e20 }, refusal('i')],
  ])('%s', (_what, decoder, body, expected) => {
    expect(decoder(body)).toStrictEqual(expected);
  });
});
