// Doors between spaces: where someone coming through one appears.
import { describe, expect, it } from 'vitest';
import { officeTests, RecordingLink } from '../../testing/office';
import { openMap } from '../../testing/realtimeSocket';

const { office } = officeTests();

describe('arriving again', () => {
  it('through a door one arrives beside it; a reload puts one back where one left', () => {
    const map = openMap(30, 12, { spawn: { x: 2, y: 2 }, props: [{ t: 'gate', x: 20, y: 3, space: 'lobby' }] });
    const { hub, identity, place } = office(map);
    const first = hub.join(identity(1, 'Ann'), new RecordingLink(), undefined);
    place(first, 60, 150);
    hub.leave(first, first.link);

    const reloaded = hub.join(identity(1, 'Ann'), new RecordingLink(), undefined);
    expect([reloaded.body.x, reloaded.body.y]).toEqual([60, 150]);
    place(reloaded, 60, 150);
    hub.leave(reloaded, reloaded.link);

    const byDoor = hub.join(identity(1, 'Ann'), new RecordingLink(), 'lobby');
    const [gate] = hub.office.triggers;
    expect(gate?.kind).toBe('gate');
    if (!gate) return;
    expect(Math.abs(byDoor.body.x - (gate.x + gate.w / 2))).toBeLessThanOrEqual(48);
    expect(byDoor.body.y).toBeGreaterThanOrEqual(gate.y + gate.h);
    expect(byDoor.body.y - (gate.y + gate.h)).toBeLessThanOrEqual(56);
  });
});
