import { describe, expect, it } from 'vitest';
import { Refusal } from './decode';
import { diagnosticsBatch, FIELD_MAX } from './diagnostics';

const ID = '0123456789abcdef01234567';
const record = (fields: Record<string, unknown> = {}) => ({ event: 'boot', at: 1000, seq: 1, ...fields });

describe('diagnostics batches', () => {
  it('keeps the known numeric fields, rounded and clamped, and drops the rest', () => {
    const data = { ms: 12.6, code: -40, fps: 1e9, text: 'secret', unknown: 3, online: Number.NaN };
    expect(diagnosticsBatch({ id: ID, build: 'dev', events: [record({ data }), record({ seq: 2 })] })).toStrictEqual({
      id: ID,
      build: 'dev',
      events: [
        { event: 'boot', at: 1000, seq: 1, data: { ms: 13, code: -1, fps: FIELD_MAX } },
        { event: 'boot', at: 1000, seq: 2, data: {} },
      ],
    });
  });

  it.each([
    ['not an object', [], 'json'],
    ['an id in capitals', { id: ID.toUpperCase(), build: 'dev', events: [] }, 'id'],
    ['a build with a slash', { id: ID, build: 'a/b', events: [] }, 'build'],
    ['33 records', { id: ID, build: 'dev', events: Array.from({ length: 33 }, () => record()) }, 'events'],
    ['an unknown event', { id: ID, build: 'dev', events: [record({ event: 'keypress' })] }, 'events'],
    ['a sequence number of 0', { id: ID, build: 'dev', events: [record({ seq: 0 })] }, 'events'],
    ['data that is a list', { id: ID, build: 'dev', events: [record({ data: [1] })] }, 'events'],
  ])('refuses a batch with %s', (_what, batch, code) => {
    expect(diagnosticsBatch(batch)).toStrictEqual(new Refusal(code));
  });
});
