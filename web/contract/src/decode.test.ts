import { describe, expect, it } from 'vitest';
import { arrayOf, int, object, optional, Refusal, string, tagged, tuple, literal, type Decoder } from './decode';

const refusal = (code: string, field?: string) => new Refusal(code, field);

const point = object({ x: int(0, 9, 'x'), y: int(0, 9, 'y'), label: optional(string(4, 'label'), null) });
const strictPoint = object({ x: int(0, 9, 'x'), y: int(0, 9, 'y') }, { code: 'json', strict: 'field' });
const shapes = tagged({ dot: object({ t: literal('dot') }), line: object({ t: literal('line'), n: int() }) });

describe('decoders', () => {
  it.each<[what: string, decoder: Decoder<unknown>, input: unknown, expected: unknown]>([
    ['keeps declared fields only', point, { x: 1, y: 2, z: 3 }, { x: 1, y: 2 }],
    ['leaves an absent optional field out', point, { x: 1, y: 2, label: null }, { x: 1, y: 2 }],
    ['reads fields in order: the first bad one answers', point, { x: 10, y: 'a' }, refusal('x')],
    ['a missing field is a wrong one', point, { x: 1 }, refusal('y')],
    ['an inherited field is not read', point, Object.assign(Object.create({ y: 1 }) as object, { x: 1 }), refusal('y')],
    ['an array is not an object', point, [1, 2], refusal('invalid')],
    ['null is not an object', strictPoint, null, refusal('json')],
    ['a strict object names the first unexpected field', strictPoint, { x: 1, y: 2, z: 3, w: 4 }, refusal('field', 'z')],
    ['an own __proto__ field is unexpected', strictPoint, JSON.parse('{"x":1,"y":2,"__proto__":{"x":5}}'), refusal('field', '__proto__')],
    ['unexpected fields are refused before bad ones', strictPoint, { x: 'a', extra: 1 }, refusal('field', 'extra')],
    [
      'a duplicated key counts with its last value, as JSON.parse reads it',
      strictPoint,
      JSON.parse('{"x":1,"y":20,"y":2}'),
      { x: 1, y: 2 },
    ],
    ['an integer range holds only safe integers', int(), 2 ** 53, refusal('invalid')],
    ['one bad array entry refuses the array', arrayOf(int(1, 5), 3, 'list'), [1, 9], refusal('list')],
    ['an array above its length refuses', arrayOf(int(), 2, 'list'), [1, 2, 3], refusal('list')],
    ['a tuple keeps its declared entries', tuple([int(), int()]), [1, 2, 3], [1, 2]],
    ['a short tuple refuses', tuple([int(), int()]), [1], refusal('invalid')],
    ['a tag picks its decoder', shapes, { t: 'line', n: 3, extra: true }, { t: 'line', n: 3 }],
    ['an unknown tag refuses', shapes, { t: 'circle' }, refusal('invalid')],
    ['a tag of Object.prototype refuses', shapes, { t: 'toString' }, refusal('invalid')],
    ['a tag named __proto__ refuses', shapes, JSON.parse('{"t":"__proto__"}'), refusal('invalid')],
    ['a tag that is not text refuses', shapes, { t: 42 }, refusal('invalid')],
  ])('%s', (_what, decoder, input, expected) => {
    expect(decoder(input)).toStrictEqual(expected);
  });
});
