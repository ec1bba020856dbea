// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { DEFAULT_AVATAR } from '../store/records';
import { answers, fakeApi, json, type Route } from '../test/fakeApi';
import { byText, click, field, press, render, submit, typeInto, type Rendered } from '../test/render';
import { authErrorText } from './authErrors';
import { placeDigits } from './CodeBoxes';
import { registerAvatar, SignInForm, type SignInFormProps } from './SignInForm';

let view: Rendered | undefined;

async function settle(ms = 0) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

async function show(props: Partial<SignInFormProps> = {}) {
  const onComplete = vi.fn();
  view = await render(<SignInForm initialStep="login" avatar={DEFAULT_AVATAR} onComplete={onComplete} {...props} />);
  return { onComplete, root: view.container };
}

const form = () => view?.container.querySelector('form');
const boxes = () => [...(view?.container.querySelectorAll<HTMLInputElement>('.code-box') ?? [])];
const errorText = () => view?.container.querySelector('[role="alert"]')?.textContent ?? '';
const timerText = () => view?.container.querySelector('.sign-in-timer')?.textContent ?? '';
const step = () => form()?.getAttribute('data-step');
const resendButton = () =>
  [...(view?.container.querySelectorAll('button') ?? [])].find((button) => /Send (the code again|again in)/u.test(button.textContent));

function paste(target: HTMLInputElement, text: string) {
  act(() => {
    const event = new Event('paste', { bubbles: true, cancelable: true }) as Event & { clipboardData: { getData: () => string } };
    Object.defineProperty(event, 'clipboardData', { value: { getData: () => text } });
    target.dispatchEvent(event);
  });
}

async function registerWith(root: HTMLElement, answer: Route) {
  const api = fakeApi({
    'POST /api/auth/register': answer,
    'POST /api/auth/verify': { id: 4 },
    'POST /api/auth/resend': { resendIn: 60, expiresIn: 180 },
  });
  typeInto(field(root, 'Email'), 'zoe@example.test');
  typeInto(field(root, 'Your name'), '  Zoe  ');
  typeInto(field(root, 'Password'), 'secret-pass');
  typeInto(field(root, 'Repeat the password'), 'secret-pass');
  submit(form());
  await settle();
  return api;
}

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('en');
});
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('error texts', () => {
  it.each([
    [{ code: 'taken' }, 409, 'An account with this email exists: sign in instead.'],
    [{ code: 'login' }, 401, 'Wrong email or password.'],
    [{ code: 'password' }, 400, 'The password needs 8 to 128 characters.'],
    [{ code: 'email' }, 400, 'This does not look like an email address.'],
    [{ code: 'wrong' }, 400, 'Wrong code. Check the letter and try again.'],
    [{ code: 'expired' }, 400, 'The code expired: send a new one.'],
    [{ code: 'mail' }, 503, 'The letter could not be sent. Try again in a minute.'],
    [{ code: 'name' }, 400, 'Enter your name.'],
    [{ code: 'rate', retryIn: 42 }, 429, 'Wait 42 s before sending again.'],
    [{ code: 'attempts' }, 429, 'Too many attempts: wait a minute.'],
    [{ code: 'pending' }, 404, 'Something went wrong. Try again.'],
    [{}, 0, 'Something went wrong. Try again.'],
  ])('%j with status %i: %s', (body, status, text) => {
    expect(authErrorText({ ok: false, status, body })).toBe(text);
  });
});

describe('code boxes', () => {
  const empty = ['', '', '', '', '', ''];
  it.each([
    ['a digit typed into a box', empty, 2, '7', ['', '', '7', '', '', ''], 3],
    ['six digits into any box fill all', empty, 4, '123456', ['1', '2', '3', '4', '5', '6'], 5],
    ['a spaced code from a letter', empty, 0, '123 456', ['1', '2', '3', '4', '5', '6'], 5],
    ['fewer digits are laid out from the box on', empty, 3, '89', ['', '', '', '8', '9', ''], 5],
    ['letters are dropped', ['1', '', '', '', '', ''], 1, 'x', ['1', '', '', '', '', ''], 1],
    ['the last box stays focused', empty, 5, '4', ['', '', '', '', '', '4'], 5],
  ])('%s', (_name, digits, index, text, expected, focus) => {
    expect(placeDigits(digits, index, text)).toEqual({ digits: expected, focus });
  });
});

describe('sign-in form', () => {
  it('signs in with email and password and completes', async () => {
    const api = fakeApi({ 'POST /api/auth/login': { id: 4 } });
    const { root, onComplete } = await show();
    typeInto(field(root, 'Email'), 'ann@example.test');
    typeInto(field(root, 'Password'), 'hunter22');
    submit(form());
    await settle();
    expect(api.of('POST /api/auth/login')[0]?.body).toEqual({ email: 'ann@example.test', password: 'hunter22' });
    expect(onComplete).toHaveBeenCalledTimes(1);
  });

  it('a wrong password shows the error and does not complete; a network failure shows the general text', async () => {
    fakeApi({ 'POST /api/auth/login': answers(json({ code: 'login' }, 401), new TypeError('offline')) });
    const { onComplete } = await show();
    submit(form());
    await settle();
    expect(errorText()).toBe('Wrong email or password.');
    submit(form());
    await settle();
    expect(errorText()).toBe('Something went wrong. Try again.');
    expect(onComplete).not.toHaveBeenCalled();
  });

  it('runs one request at a time', async () => {
    let release: (() => void) | undefined;
    const api = fakeApi({
      'POST /api/auth/login': () =>
        new Promise(
          (resolve) =>
            (release = () => {
              resolve({ id: 1 });
            }),
        ),
    });
    await show();
    submit(form());
    submit(form());
    await settle();
    expect(api.of('POST /api/auth/login')).toHaveLength(1);
    release?.();
    await settle();
  });

  describe('register', () => {
    it.each([
      ['passwords that differ', 'a-password', 'b-password', 'Zoe', false, 'The passwords do not match.'],
      ['no name', 'a-password', 'a-password', '   ', false, 'Enter your name.'],
    ])('%s are refused before asking the service', async (_name, first, second, name, self, text) => {
      const api = fakeApi({});
      const { root } = await show({ initialStep: 'register', selfRegister: self });
      typeInto(field(root, 'Password'), first);
      typeInto(field(root, 'Repeat the password'), second);
      typeInto(field(root, 'Your name'), name);
      submit(form());
      await settle();
      expect(errorText()).toBe(text);
      expect(api.calls).toHaveLength(0);
    });

    it('a guest registering itself needs no name', async () => {
      const api = fakeApi({ 'POST /api/auth/register': { resendIn: 60, expiresIn: 180 } });
      const { root } = await show({ initialStep: 'register', selfRegister: true });
      typeInto(field(root, 'Email'), 'g@example.test');
      typeInto(field(root, 'Password'), 'a-password');
      typeInto(field(root, 'Repeat the password'), 'a-password');
      submit(form());
      await settle();
      expect(api.of('POST /api/auth/register')[0]?.body).not.toHaveProperty('name');
      expect(step()).toBe('code');
    });

    it('sends the trimmed name and the avatar in the default outfit, then shows the code step with its timers', async () => {
      const { root } = await show({
        initialStep: 'register',
        avatar: { ...DEFAULT_AVATAR, sk: 3, co: 'astronaut', lk: [1, 2], os: 4, pt: 2, extra: true },
      });
      const api = await registerWith(root, { resendIn: 60, expiresIn: 180 });
      expect(api.of('POST /api/auth/register')[0]?.body).toEqual({
        email: 'zoe@example.test',
        password: 'secret-pass',
        name: 'Zoe',
        avatar: { sk: 3, hs: 0, hc: 1, sh: 4, pa: 1, co: 'frog', pt: 0 },
      });
      expect(step()).toBe('code');
      expect(timerText()).toBe('The code is valid for 3:00');
      expect(resendButton()?.textContent).toBe('Send again in 60 s');
      expect(resendButton()?.hasAttribute('disabled')).toBe(true);

      await settle(60_000);
      expect(timerText()).toBe('The code is valid for 2:00');
      expect(resendButton()?.textContent).toBe('Send the code again');
      expect(resendButton()?.hasAttribute('disabled')).toBe(false);
      await settle(120_000);
      expect(timerText()).toBe('The code expired: send a new one.');
    });

    it('a 429 with retryIn goes straight to the code step with the resend countdown from retryIn', async () => {
      const { root } = await show({ initialStep: 'register' });
      await registerWith(root, json({ code: 'rate', retryIn: 42 }, 429));
      expect(step()).toBe('code');
      expect(errorText()).toBe('');
      expect(resendButton()?.textContent).toBe('Send again in 42 s');
      await settle(41_000);
      expect(resendButton()?.textContent).toBe('Send again in 1 s');
      await settle(1_000);
      expect(resendButton()?.textContent).toBe('Send the code again');
    });

    it('a taken address stays on the form with its error', async () => {
      const { root } = await show({ initialStep: 'register' });
      await registerWith(root, json({ code: 'taken' }, 409));
      expect(step()).toBe('register');
      expect(errorText()).toBe('An account with this email exists: sign in instead.');
    });

    it('the countdowns are right as soon as a hidden tab is seen again', async () => {
      const { root } = await show({ initialStep: 'register' });
      await registerWith(root, { resendIn: 60, expiresIn: 180 });
      // A hidden tab's timers barely run: only the clock moves.
      vi.setSystemTime(Date.now() + 100_000);
      act(() => {
        document.dispatchEvent(new Event('visibilitychange'));
      });
      expect(timerText()).toBe('The code is valid for 1:20');
      expect(resendButton()?.textContent).toBe('Send the code again');
    });
  });

  describe('code step', () => {
    async function atCodeStep() {
      const shown = await show({ initialStep: 'register' });
      const api = await registerWith(shown.root, { resendIn: 60, expiresIn: 180 });
      return { ...shown, api };
    }

    it.each([0, 3])('six digits pasted into box %i fill all six and submit at once', async (index) => {
      const { api, onComplete } = await atCodeStep();
      const target = boxes()[index];
      if (!target) throw new Error('no box');
      paste(target, '482913');
      await settle();
      expect(boxes().map((box) => box.value)).toEqual(['4', '8', '2', '9', '1', '3']);
      expect(api.of('POST /api/auth/verify')[0]?.body).toEqual({ email: 'zoe@example.test', code: '482913', password: 'secret-pass' });
      expect(onComplete).toHaveBeenCalledTimes(1);
    });

    it('an autofilled code in the first box fills the boxes and submits', async () => {
      const { api } = await atCodeStep();
      typeInto(boxes()[0], '135790');
      await settle();
      expect(api.of('POST /api/auth/verify')[0]?.body).toMatchObject({ code: '135790' });
    });

    it('typing moves on, Backspace in an empty box clears and returns to the one before, and the sixth digit submits', async () => {
      const { api } = await atCodeStep();
      for (const [index, digit] of ['1', '2', '3'].entries()) typeInto(boxes()[index], digit);
      expect(document.activeElement).toBe(boxes()[3]);
      press(boxes()[3] ?? window, 'Backspace');
      expect(boxes().map((box) => box.value)).toEqual(['1', '2', '', '', '', '']);
      expect(document.activeElement).toBe(boxes()[2]);
      for (const [index, digit] of ['3', '4', '5'].entries()) typeInto(boxes()[index + 2], digit);
      expect(api.of('POST /api/auth/verify')).toHaveLength(0);
      typeInto(boxes()[5], '6');
      await settle();
      expect(api.of('POST /api/auth/verify')[0]?.body).toMatchObject({ code: '123456' });
    });

    it('a wrong code shows its error and the form stays', async () => {
      const { api, onComplete } = await atCodeStep();
      api.set('POST /api/auth/verify', json({ code: 'wrong' }, 400));
      paste(boxes()[0] ?? document.createElement('input'), '000000');
      await settle();
      expect(errorText()).toBe('Wrong code. Check the letter and try again.');
      expect(onComplete).not.toHaveBeenCalled();
    });

    it.each([
      ['success restarts both countdowns', { resendIn: 30, expiresIn: 120 }, 'Send again in 30 s', 'The code is valid for 2:00', ''],
      [
        'a 429 with retryIn restarts only the resend countdown',
        json({ code: 'rate', retryIn: 15 }, 429),
        'Send again in 15 s',
        'The code is valid for 1:50',
        '',
      ],
      [
        'another failure shows its text',
        json({ code: 'mail' }, 503),
        'Send the code again',
        'The code is valid for 1:50',
        'The letter could not be sent. Try again in a minute.',
      ],
    ])('resend: %s', async (_name, answer, button, timer, error) => {
      const { api } = await atCodeStep();
      api.set('POST /api/auth/resend', answer);
      await settle(70_000);
      click(resendButton());
      await settle();
      expect(api.of('POST /api/auth/resend')[0]?.body).toEqual({ email: 'zoe@example.test', purpose: 'register' });
      expect(resendButton()?.textContent).toBe(button);
      expect(timerText()).toBe(timer);
      expect(errorText()).toBe(error);
    });
  });

  describe('password reset', () => {
    async function atResetCode(answer: Route = { resendIn: 60, expiresIn: 180 }) {
      const api = fakeApi({
        'POST /api/auth/reset': answer,
        'POST /api/auth/reset/confirm': { id: 4 },
        'POST /api/auth/resend': { resendIn: 60, expiresIn: 180 },
      });
      const shown = await show();
      typeInto(field(shown.root, 'Email'), 'ann@example.test');
      typeInto(field(shown.root, 'Password'), 'typed-before');
      click(byText(shown.root, 'button', 'Forgot your password?'));
      submit(form());
      await settle();
      return { ...shown, api };
    }

    it('sends the code, then needs six digits and a new password of 8 characters, without submitting by itself', async () => {
      const { root, api, onComplete } = await atResetCode();
      expect(api.of('POST /api/auth/reset')[0]?.body).toEqual({ email: 'ann@example.test' });
      expect(step()).toBe('resetCode');
      expect(timerText()).toBe('The code is valid for 3:00');
      const before = api.calls.length;
      paste(boxes()[0] ?? document.createElement('input'), '246810');
      await settle();
      expect(api.calls).toHaveLength(before);

      typeInto(field(root, 'New password (at least 8 characters)'), 'short');
      submit(form());
      await settle();
      expect(errorText()).toBe('The password needs 8 to 128 characters.');
      typeInto(field(root, 'New password (at least 8 characters)'), 'long-enough');
      submit(form());
      await settle();
      expect(api.of('POST /api/auth/reset/confirm')[0]?.body).toEqual({
        email: 'ann@example.test',
        code: '246810',
        password: 'long-enough',
      });
      expect(onComplete).toHaveBeenCalledTimes(1);
    });

    it('the earlier password is cleared once the code is sent', async () => {
      const { root } = await atResetCode();
      click(byText(root, 'button', 'Back'));
      click(byText(root, 'button', 'Back'));
      expect(field(root, 'Password').value).toBe('');
    });

    it('a 429 with retryIn goes to the code step with the resend countdown; resend asks for a reset code', async () => {
      const { api } = await atResetCode(json({ code: 'rate', retryIn: 20 }, 429));
      expect(step()).toBe('resetCode');
      expect(resendButton()?.textContent).toBe('Send again in 20 s');
      await settle(20_000);
      click(resendButton());
      await settle();
      expect(api.of('POST /api/auth/resend')[0]?.body).toEqual({ email: 'ann@example.test', purpose: 'reset' });
    });
  });
});

describe('registerAvatar', () => {
  it('keeps the colours and the collection pet, puts on the default outfit and drops look, supplied outfit and pet kind', () => {
    expect(registerAvatar({ ...DEFAULT_AVATAR, co: 'knight', cp: 'cat', lk: [3], os: 2, pt: 5 })).toEqual({
      sk: 1,
      hs: 0,
      hc: 1,
      sh: 4,
      pa: 1,
      co: 'frog',
      cp: 'cat',
      pt: 0,
    });
  });
});
