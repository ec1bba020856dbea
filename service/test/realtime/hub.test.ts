// The office hub driven directly: recording links instead of sockets and
// ticks run by hand, for what depends on the order of events within a tick.
import { describe, expect, it } from 'vitest';
import type { ClientMessage } from '@zarn/contract';
import { on } from '../../src/realtime/decoders';
import type { Feature } from '../../src/realtime/feature';
import { officeTests, shown } from '../testing/office';
import { openMap } from '../testing/realtimeSocket';

const { office } = officeTests();

describe('arriving again', () => {
  it("someone who leaves and comes back within one tick stays on the others' pages", () => {
    const { hub, enter } = office(openMap(20, 10));
    const ann = enter(1, 'Ann');
    const bob = enter(2, 'Bob');
    hub.tick();
    expect(shown(ann.link)).toEqual(new Set([2]));
    hub.leave(bob.person, bob.link);
    enter(2, 'Bob');
    hub.tick();
    expect(shown(ann.link)).toEqual(new Set([2]));
  });
});

describe('a socket replaced by another of the same account', () => {
  it('speaks no more for the person', () => {
    const { enter, send } = office(openMap(20, 10));
    const first = enter(1, 'Ann');
    const second = enter(1, 'Ann');
    expect(first.link.closed).toEqual({ code: 4001, reason: 'replaced' });
    expect(second.person).toBe(first.person);
    send(first, { t: 'in', s: 5, x: 1, y: 0 });
    send(first, { t: 'ping', c: 5 });
    send(second, { t: 'ping', c: 6 });
    expect(second.link.got.filter((m) => m.t === 'a' || m.t === 'pong')).toEqual([{ t: 'pong', c: 6 }]);
    expect(second.person.body.moving).toBe(false);
  });

  it.each([
    ['walking by the keys', { t: 'in', s: 1, x: 1, y: 0 }],
    ['walking to a cell', { t: 'go', x: 15, y: 3 }],
    ['following someone', { t: 'fol', id: 9 }],
  ] as const)('leaves the person standing for the new page (%s)', (_what, start) => {
    const { hub, clock, enter, send } = office(openMap(30, 10, { spawn: { x: 3, y: 3 } }));
    const leader = enter(9, 'Lea');
    const first = enter(1, 'Ann');
    // The leader stands apart, so a follower has somewhere to go.
    leader.person.body.place(hub.world, 400, 56, clock.now());
    send(first, start);
    clock.advance(200);
    hub.tick();
    expect(first.person.body.moving || first.person.body.guided).toBe(true);
    const second = enter(1, 'Ann');
    const hello = second.link.all('hello')[0];
    for (let i = 0; i < 10; i++) {
      clock.advance(100);
      hub.tick();
    }
    expect([hub.px(first.person.body.x), hub.px(first.person.body.y)]).toEqual([hello?.cfg.x, hello?.cfg.y]);
    expect(first.person.body.moving).toBe(false);
    expect(first.person.follow).toBeNull();
    // The others see the avatar stand still.
    const last = leader.link
      .all('w')
      .flatMap((w) => w.m ?? [])
      .filter((e) => e[0] === 1)
      .at(-1);
    expect(last?.[1]).toBe(hello?.cfg.x);
  });
});

describe('the feature list', () => {
  /** A feature that notes each hook the hub runs, and answers `ping`. */
  function recorder(name: string, log: string[]): Feature {
    return {
      name,
      receive: { ping: on('ping', (_hub, _person, msg) => log.push(`${name} ping ${String(msg.c)}`)) },
      replaced: () => log.push(`${name} replaced`),
      hello: () => {
        log.push(`${name} hello`);
        return {};
      },
      join: (_hub, _person, again) => log.push(`${name} join${again ? ' again' : ''}`),
      leave: () => log.push(`${name} leave`),
      tick: () => log.push(`${name} tick`),
    };
  }

  it('runs each hook of every feature in list order, and a message through the feature that decodes it', () => {
    const log: string[] = [];
    // b has nothing but a tick.
    const { hub, enter, send } = office(openMap(10, 10), [recorder('a', log), { name: 'b', tick: () => log.push('b tick') }]);
    const ann = enter(1, 'Ann');
    send(ann, { t: 'ping', c: 7 });
    // A malformed message and a tag no feature receives reach nobody.
    send(ann, { t: 'ping', c: 'x' } as unknown as ClientMessage);
    send(ann, { t: 'sync' });
    hub.tick();
    enter(1, 'Ann');
    hub.leave(ann.person, ann.person.link);
    expect(log).toEqual(['a hello', 'a join', 'a ping 7', 'a tick', 'b tick', 'a replaced', 'a hello', 'a join again', 'a leave']);
  });

  it('refuses two features that receive the same tag', () => {
    expect(() => office(openMap(10, 10), [recorder('a', []), recorder('b', [])])).toThrow('two features receive "ping"');
  });
});
