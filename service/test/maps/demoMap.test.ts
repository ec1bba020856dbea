import { describe, expect, it } from 'vitest';
import { demoMap } from '../../src/maps/demoMap';
import { doorAt } from '../../src/spaces/gate';

describe('the demo map', () => {
  it('is a well-formed map whose one gate leads where it was told', () => {
    const map = demoMap({ slug: 'lobby', name: 'Lobby' });
    expect(map.walls).toHaveLength(map.h);
    for (const row of map.walls) expect(row).toMatch(new RegExp(`^[#.]{${map.w}}$`, 'u'));
    for (const prop of map.props) {
      expect(prop.x).toBeGreaterThan(0);
      expect(prop.y).toBeGreaterThan(0);
      expect(map.walls[prop.y]?.[prop.x]).toBe('.');
    }
    const gates = map.props.flatMap((prop, i) => (prop.t === 'gate' ? [i] : []));
    expect(gates).toHaveLength(1);
    expect(doorAt(map, gates[0] ?? -1)).toEqual({ target: 'lobby', label: 'Lobby', guests: true, join: true });
    expect(doorAt(demoMap(), gates[0] ?? -1)?.target).toBeNull();
    expect(map.walls[map.spawn.y]?.[map.spawn.x]).toBe('.');
  });
});
