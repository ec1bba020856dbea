// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { onPageEvent, PAGE_EVENT_NAMES, sendPageEvent, type PageEventName } from './pageEvents';

describe('page events', () => {
  it('hand their detail to the receiver, or none', () => {
    const got: unknown[] = [];
    const offs = [
      onPageEvent('zarn:dm', (id) => got.push(id)),
      onPageEvent('zarn:chat-open', (detail) => got.push(detail)),
      onPageEvent('zarn:boards', (detail) => got.push(detail)),
    ];
    sendPageEvent('zarn:dm', 12);
    sendPageEvent('zarn:chat-open', { sc: 'd', peer: 3 });
    sendPageEvent('zarn:boards');
    for (const off of offs) off();
    sendPageEvent('zarn:dm', 13);
    expect(got).toEqual([12, { sc: 'd', peer: 3 }, undefined]);
  });

  it('only the space switch can be cancelled', () => {
    const offs = PAGE_EVENT_NAMES.map((name) =>
      onPageEvent(name, (_detail, event) => {
        event.preventDefault();
      }),
    );
    const send = sendPageEvent as (name: PageEventName, detail?: unknown) => boolean;
    const cancelled = PAGE_EVENT_NAMES.filter((name) => !send(name, name === 'zarn:before-space-switch' ? () => undefined : undefined));
    for (const off of offs) off();
    expect(cancelled).toEqual(['zarn:before-space-switch']);
  });

  it('are all "zarn:" and a hyphenated name', () => {
    for (const name of PAGE_EVENT_NAMES) expect(name).toMatch(/^zarn:[a-z]+(-[a-z]+)*$/u);
    expect(new Set(PAGE_EVENT_NAMES).size).toBe(PAGE_EVENT_NAMES.length);
  });
});
