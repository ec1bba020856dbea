import { describe, expect, it } from 'vitest';
import { bindKeys, type EventSourceLike } from './bindKeys';
import { handleKeyDown, handleKeyUp, isTypingTarget, type KeyControls, type KeyStroke } from './keys';
import { PointerIntent, type Timers } from './pointer';
import { bindTouchPad, wantsTouchPad } from './touchPad';

function recorder(): { controls: KeyControls; calls: string[] } {
  const calls: string[] = [];
  return {
    calls,
    controls: {
      press: (source, dir) => calls.push(`press ${source} ${dir}`),
      release: (source) => calls.push(`release ${source}`),
      setRunKey: (down) => calls.push(`run ${down ? 'down' : 'up'}`),
      toggleRun: () => calls.push('toggle run'),
      emote: (n) => calls.push(`emote ${n}`),
      use: () => calls.push('use'),
      toggleHand: () => calls.push('hand'),
    },
  };
}

const key = (code: string, patch: Partial<KeyStroke> = {}): KeyStroke => ({
  code,
  repeat: false,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  target: { tagName: 'CANVAS' },
  ...patch,
});

describe('key bindings', () => {
  it.each([
    ['ArrowLeft', 'press ArrowLeft left'],
    ['KeyD', 'press KeyD right'],
    ['KeyW', 'press KeyW up'],
    ['ArrowDown', 'press ArrowDown down'],
    ['ShiftLeft', 'run down'],
    ['KeyR', 'toggle run'],
    ['Digit1', 'emote 1'],
    ['Digit7', 'emote 7'],
    ['KeyZ', 'emote 8'],
    ['KeyX', 'use'],
    ['KeyH', 'hand'],
  ])('%s', (code, call) => {
    const { controls, calls } = recorder();
    expect(handleKeyDown(key(code), false, controls)).toBe(true);
    expect(calls).toEqual([call]);
  });

  it.each([
    ['Digit8', key('Digit8'), false],
    ['Q', key('KeyQ'), false],
    ['typing in an input', key('KeyW', { target: { tagName: 'INPUT' } }), false],
    ['typing in a text area', key('KeyW', { target: { tagName: 'textarea' } }), false],
    ['in a select', key('ArrowDown', { target: { tagName: 'SELECT' } }), false],
    ['in an editable element', key('KeyW', { target: { tagName: 'DIV', isContentEditable: true } }), false],
    ['with Ctrl', key('KeyW', { ctrlKey: true }), false],
    ['with Meta', key('KeyR', { metaKey: true }), false],
    ['with Alt', key('Digit1', { altKey: true }), false],
  ])('leaves alone: %s', (_name, ev, used) => {
    const { controls, calls } = recorder();
    expect(handleKeyDown(ev, false, controls)).toBe(used);
    expect(calls).toEqual([]);
  });

  it('leaves keys alone while a board, dialog or the editor is open', () => {
    const { controls, calls } = recorder();
    expect(handleKeyDown(key('KeyW'), true, controls)).toBe(false);
    expect(calls).toEqual([]);
  });

  it('ignores auto-repeat but still claims the key', () => {
    const { controls, calls } = recorder();
    expect(handleKeyDown(key('KeyR', { repeat: true }), false, controls)).toBe(true);
    expect(calls).toEqual([]);
  });

  it('a release always counts, even while blocked or typing', () => {
    const { controls, calls } = recorder();
    handleKeyUp({ code: 'KeyW' }, controls);
    handleKeyUp({ code: 'ShiftRight' }, controls);
    handleKeyUp({ code: 'KeyR' }, controls);
    expect(calls).toEqual(['release KeyW', 'run up']);
  });

  it.each([
    [null, false],
    ['INPUT', false],
    [{ tagName: 'input' }, true],
    [{ tagName: 'BUTTON' }, false],
  ])('isTypingTarget(%j)', (target, want) => {
    expect(isTypingTarget(target)).toBe(want);
  });
});

class FakeTarget implements EventSourceLike {
  readonly listeners = new Map<string, Set<(ev: unknown) => void>>();
  addEventListener(type: string, fn: (ev: unknown) => void): void {
    const set = this.listeners.get(type) ?? new Set();
    set.add(fn);
    this.listeners.set(type, set);
  }
  removeEventListener(type: string, fn: (ev: unknown) => void): void {
    this.listeners.get(type)?.delete(fn);
  }
  dispatch(type: string, ev: unknown = {}): void {
    for (const fn of this.listeners.get(type) ?? []) fn(ev);
  }
  get count(): number {
    return [...this.listeners.values()].reduce((n, s) => n + s.size, 0);
  }
}

describe('bindKeys', () => {
  it('drives the controls, prevents the default of used keys and releases on blur and page events', () => {
    const target = new FakeTarget();
    const { controls, calls } = recorder();
    let releases = 0;
    let prevented = 0;
    const unbind = bindKeys(target, controls, { blocked: () => false, releaseAll: () => (releases += 1) });
    target.dispatch('keydown', { ...key('ArrowUp'), preventDefault: () => (prevented += 1) });
    target.dispatch('keydown', { ...key('KeyQ'), preventDefault: () => (prevented += 1) });
    target.dispatch('keyup', { code: 'ArrowUp' });
    for (const type of ['blur', 'zarn:experience', 'zarn:pause-input']) target.dispatch(type);
    expect(calls).toEqual(['press ArrowUp up', 'release ArrowUp']);
    expect([prevented, releases]).toEqual([1, 3]);
    unbind();
    expect(target.count).toBe(0);
  });
});

class FakeTimers implements Timers {
  private next = 1;
  readonly pending = new Map<number, () => void>();
  setTimeout(fn: () => void): unknown {
    const id = this.next++;
    this.pending.set(id, fn);
    return id;
  }
  clearTimeout(handle: unknown): void {
    this.pending.delete(handle as number);
  }
  runAll(): void {
    for (const [id, fn] of [...this.pending]) {
      this.pending.delete(id);
      fn();
    }
  }
}

describe('PointerIntent', () => {
  const setup = () => {
    const log: string[] = [];
    const timers = new FakeTimers();
    const intent = new PointerIntent(
      {
        openProfile: (id) => log.push(`profile ${id}`),
        follow: (id) => log.push(`follow ${id}`),
        goToCell: (x, y) => log.push(`go ${x},${y}`),
      },
      timers,
      () => 7,
    );
    return { log, timers, intent };
  };

  it('a click on someone opens their profile after the delay', () => {
    const { log, timers, intent } = setup();
    intent.click(3);
    expect(log).toEqual([]);
    timers.runAll();
    expect(log).toEqual(['profile 3']);
  });

  it('a click on oneself opens the profile at once', () => {
    const { log, intent } = setup();
    intent.click(7);
    expect(log).toEqual(['profile 7']);
  });

  it('a double click on someone follows them instead of opening the profile', () => {
    const { log, timers, intent } = setup();
    intent.click(3);
    intent.click(3);
    intent.doubleClick(3, 0, 0);
    timers.runAll();
    expect(log).toEqual(['follow 3']);
  });

  it('a double click on a free spot walks there', () => {
    const { log, intent } = setup();
    intent.doubleClick(0, 4, 9);
    expect(log).toEqual(['go 4,9']);
  });
});

describe('touch pad', () => {
  it('is shown for coarse pointers only', () => {
    expect(wantsTouchPad((q) => ({ matches: q === '(pointer: coarse)' }))).toBe(true);
    expect(wantsTouchPad(() => ({ matches: false }))).toBe(false);
    expect(wantsTouchPad(undefined)).toBe(false);
  });

  it('moves while a button is held and toggles running', () => {
    const left = new FakeTarget();
    const run = new FakeTarget();
    const { controls, calls } = recorder();
    const unbind = bindTouchPad({ left, run }, controls);
    left.dispatch('pointerdown');
    left.dispatch('pointerleave');
    run.dispatch('pointerdown');
    expect(calls).toEqual(['press touch:left left', 'release touch:left', 'toggle run']);
    unbind();
    expect(left.count + run.count).toBe(0);
  });
});
