import { describe, expect, it } from 'vitest';
import { Refusal, type Decoder } from './decode';
import {
  avatarRecord,
  languageRequest,
  loginRequest,
  profileRequest,
  registerRequest,
  registerSelfRequest,
  resendRequest,
  verifyRequest,
} from './accounts';

const EMAIL = 'ann@example.test';
const refusal = (code: string, field?: string) => new Refusal(code, field);

describe('account request bodies', () => {
  it.each<[what: string, decoder: Decoder<unknown>, body: unknown, expected: unknown]>([
    ['a login with the address as stored', loginRequest, { email: '  Ann@Example.TEST ', password: 'x' }, { email: EMAIL, password: 'x' }],
    ['a login password may hold control characters', loginRequest, { email: EMAIL, password: 'a\tb' }, { email: EMAIL, password: 'a\tb' }],
    ['a login with an empty password', loginRequest, { email: EMAIL, password: '' }, refusal('login')],
    ['a login password above 128 code points', loginRequest, { email: EMAIL, password: '😀'.repeat(129) }, refusal('login')],
    [
      'a login password of 128 emoji (256 UTF-16 units)',
      loginRequest,
      { email: EMAIL, password: '😀'.repeat(128) },
      { email: EMAIL, password: '😀'.repeat(128) },
    ],
    ['a login address that is no address', loginRequest, { email: 'ann@', password: 'x' }, refusal('email')],
    ['the address is checked before the password', loginRequest, { email: 1, password: 2 }, refusal('email')],
    ['a field the endpoint does not take', loginRequest, { email: EMAIL, password: 'x', remember: true }, refusal('field', 'remember')],
    [
      'an own __proto__ field',
      loginRequest,
      JSON.parse(`{"email":"${EMAIL}","password":"x","__proto__":{}}`),
      refusal('field', '__proto__'),
    ],
    ['a registration with a short password', registerRequest, { email: EMAIL, password: 'short' }, refusal('password')],
    [
      'a registration with a trimmed name',
      registerRequest,
      { email: EMAIL, password: 'long enough', name: ' Ann ' },
      { email: EMAIL, password: 'long enough', name: 'Ann' },
    ],
    ['a registration with a blank name', registerRequest, { email: EMAIL, password: 'long enough', name: '   ' }, refusal('name')],
    [
      'a registration with a name of 25 code points',
      registerRequest,
      { email: EMAIL, password: 'long enough', name: 'x'.repeat(25) },
      refusal('name'),
    ],
    ['a registration without a name', registerRequest, { email: EMAIL, password: 'long enough', avatar: { sk: 256 } }, refusal('name')],
    [
      'one registering itself may keep its name',
      registerSelfRequest,
      { email: EMAIL, password: 'long enough' },
      { email: EMAIL, password: 'long enough' },
    ],
    [
      'a registration with a bad avatar',
      registerSelfRequest,
      { email: EMAIL, password: 'long enough', avatar: { sk: 256 } },
      refusal('avatar'),
    ],
    ['a verification code that is not text', verifyRequest, { email: EMAIL, code: 123456, password: 'long enough' }, refusal('wrong')],
    ['a resend for another purpose', resendRequest, { email: EMAIL, purpose: 'invite' }, refusal('purpose')],
    ['a profile without an avatar', profileRequest, { name: 'Ann' }, refusal('avatar')],
    ['a profile name with a line break', profileRequest, { name: 'A\nnn', avatar: {} }, refusal('name')],
    ['a language the page has no texts for', languageRequest, { language: 'de' }, refusal('language')],
  ])('%s', (_what, decoder, body, expected) => {
    expect(decoder(body)).toStrictEqual(expected);
  });
});

describe('avatar records', () => {
  it.each<[what: string, avatar: unknown, expected: unknown]>([
    [
      'every field at its bounds',
      { sk: 0, hs: 255, co: 'frog_2', cp: '', lk: [-1, 65535] },
      { sk: 0, hs: 255, co: 'frog_2', cp: '', lk: [-1, 65535] },
    ],
    ['the empty avatar', {}, {}],
    ['an unknown field', { sk: 1, hat: 2 }, refusal('avatar', 'hat')],
    ['an own __proto__ field', JSON.parse('{"__proto__":{"sk":1}}'), refusal('avatar', '__proto__')],
    ['an index that is not an integer', { pa: 1.5 }, refusal('avatar')],
    ['a catalogue id with markup', { co: '<b>' }, refusal('avatar')],
    ['a slot list of 23', { lk: Array.from({ length: 23 }, () => 0) }, refusal('avatar')],
    ['a slot below -1', { lk: [-2] }, refusal('avatar')],
    ['a list instead of an object', [], refusal('avatar')],
  ])('%s', (_what, avatar, expected) => {
    expect(avatarRecord(avatar)).toStrictEqual(expected);
  });
});
