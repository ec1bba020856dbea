import { describe, expect, it } from 'vitest';
import { Refusal, type Decoder } from './decode';
import { createInviteRequest, joinRequest } from './invites';

const refusal = (code: string, field?: string) => new Refusal(code, field);

describe('invitation request bodies', () => {
  it.each<[what: string, decoder: Decoder<unknown>, body: unknown, expected: unknown]>([
    [
      'an invitation at its upper bounds',
      createInviteRequest,
      { role: 'admin', maxUses: 1000, hours: 2160 },
      { role: 'admin', maxUses: 1000, hours: 2160 },
    ],
    ['an unknown role', createInviteRequest, { role: 'owner', maxUses: 1, hours: 1 }, refusal('role')],
    ['no uses', createInviteRequest, { role: 'guest', maxUses: 0, hours: 1 }, refusal('maxUses')],
    ['hours as text', createInviteRequest, { role: 'guest', maxUses: 1, hours: '24' }, refusal('hours')],
    ['a bare join (quick entry)', joinRequest, {}, {}],
    ['a join with an invitation and a name', joinRequest, { invite: 'abc', name: ' Bob ' }, { invite: 'abc', name: 'Bob' }],
    ['an invitation token that is not text', joinRequest, { invite: 5 }, refusal('invite')],
    ['an invitation token above 128', joinRequest, { invite: 'x'.repeat(129) }, refusal('invite')],
    ['a join naming a space', joinRequest, { space: 'x' }, refusal('field', 'space')],
  ])('%s', (_what, decoder, body, expected) => {
    expect(decoder(body)).toStrictEqual(expected);
  });
});
