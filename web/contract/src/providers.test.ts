import { describe, expect, it } from 'vitest';
import { Refusal, type Decoder } from './decode';
import { providerFinishRequest, providerSettingRequest, providerStartRequest, remindersRequest } from './providers';

const DEVICE = 'A'.repeat(43);
const refusal = (code: string, field?: string) => new Refusal(code, field);
const googleSetting = providerSettingRequest(['before', 'start', 'sound']);

describe('provider request bodies', () => {
  it.each<[what: string, decoder: Decoder<unknown>, body: unknown, expected: unknown]>([
    ['a start takes nothing', providerStartRequest, { scope: 'all' }, refusal('field', 'scope')],
    ['a finish with a receipt that is not text', providerFinishRequest, { receipt: 1, confirm: false }, refusal('receipt')],
    ['a finish confirmed with text', providerFinishRequest, { receipt: 'abc', confirm: 'yes' }, refusal('confirm')],
    ['a setting the provider has', googleSetting, { key: 'sound', value: false }, { key: 'sound', value: false }],
    ['a setting of another provider', googleSetting, { key: 'share', value: true }, refusal('key')],
    ['the key is checked before the value', googleSetting, { key: 'share', value: 1 }, refusal('key')],
    ['a setting value that is not true or false', googleSetting, { key: 'sound', value: 1 }, refusal('value')],
    ['reminders without acknowledgements', remindersRequest, { device: DEVICE, ack: null }, { device: DEVICE }],
    ['reminders acknowledged', remindersRequest, { device: DEVICE, ack: ['g1-b'] }, { device: DEVICE, ack: ['g1-b'] }],
    ['a device id of the wrong length', remindersRequest, { device: 'short', ack: [] }, refusal('device')],
    ['acknowledgements that are not a list', remindersRequest, { device: DEVICE, ack: 'g1-b' }, refusal('ack')],
    ['an acknowledgement above 64', remindersRequest, { device: DEVICE, ack: ['x'.repeat(65)] }, refusal('ack')],
    ['101 acknowledgements', remindersRequest, { device: DEVICE, ack: Array.from({ length: 101 }, () => 'r') }, refusal('ack')],
  ])('%s', (_what, decoder, body, expected) => {
    expect(decoder(body)).toStrictEqual(expected);
  });
});
