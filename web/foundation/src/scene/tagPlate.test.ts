// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { TagPlate, type TagInputs } from './tagPlate';

const base: TagInputs = {
  name: 'Ann',
  status: 'available',
  own: false,
  classic: false,
  inConversation: false,
  sharing: false,
  hand: false,
  icon: null,
  limit: 200,
};

describe('TagPlate', () => {
  it('paints again only when one of its inputs changes', () => {
    const plate = new TagPlate();
    const steps: [Partial<TagInputs>, boolean][] = [
      [{}, true],
      [{}, false],
      [{ status: 'busy' }, true],
      [{ status: 'busy' }, false],
      [{ status: 'busy', inConversation: true }, true],
      [{ status: 'busy', inConversation: true, limit: 120 }, true],
      [{ status: 'busy', inConversation: true, limit: 120, name: 'Ann Lee' }, true],
      [{ status: 'busy', inConversation: true, limit: 120, name: 'Ann Lee' }, false],
    ];
    for (const [patch, painted] of steps) expect(plate.update({ ...base, ...patch })).toBe(painted);
    expect(plate.draws).toBe(5);
  });

  it('grows by the marks after the name', () => {
    const plate = new TagPlate();
    plate.update(base);
    const plain = plate.width;
    plate.update({ ...base, inConversation: true, sharing: true });
    expect(plate.width - plain).toBe(9 + 15);
  });
});
