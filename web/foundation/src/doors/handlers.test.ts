// @vitest-environment happy-dom
// The office session's doors: what it sends and what the messages it receives do.
import { describe, expect } from 'vitest';
import { itHandles, setUpSessionTests } from '../session/testing/cases';

setUpSessionTests();

describe('OfficeSession handlers', () => {
  itHandles([
    {
      name: 'gate runs the door flow',
      messages: [{ t: 'gate', i: 2 }],
      check: (t) => {
        expect(t.requests).toContain('gate 2');
      },
    },
  ]);
});
