// @vitest-environment happy-dom
// The office session's physical whiteboards: what it sends and what the messages it receives do.
import { describe, expect } from 'vitest';
import { itHandles, itSends, setUpSessionTests } from '../session/testing/cases';

setUpSessionTests();

describe('OfficeSession sending methods', () => {
  itSends([{ name: 'board', call: (t) => t.session.board('wall-1'), sent: { t: 'wb', bk: 'wall-1', op: 'close' } }]);
});

describe('OfficeSession handlers', () => {
  itHandles([
    {
      name: 'wb "state" opens the physical board, "closed" closes it',
      messages: [{ t: 'wb', op: 'state', bk: 'wall-1', w: 10, h: 10, s: [] }],
      check: (t) => {
        expect(t.store.get().boardKey).toBe('wall-1');
        t.receive({ t: 'wb', op: 'closed' });
        expect(t.store.get().boardKey).toBe('');
        expect(t.features.calls.filter((c) => c[0] === 'board')).toHaveLength(2);
      },
    },
  ]);
});
