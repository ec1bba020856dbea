// The sign-in form: sign in, register with an e-mailed code, reset the
// password. One request runs at a time; the code's validity and the resend
// wait are absolute end times, shown from the clock.
import { useId, useRef, useState, type SubmitEvent, type ReactNode } from 'react';
import { authRequest, type FormAnswer } from '../api/request';
import type { AvatarRecord } from '@zarn/contract';
import { translate } from '../i18n/locale';
import type { Avatar } from '../store/records';
import { authErrorText, retryInOf } from './authErrors';
import { CodeBoxes, codeText, EMPTY_CODE, isComplete, type CodeDigits } from './CodeBoxes';
import { minutesAndSeconds, secondsLeft, useCountdownClock } from './countdown';
import { NameField } from './NameField';

export type SignInStep = 'login' | 'register' | 'code' | 'reset' | 'resetCode';

export const DEFAULT_EXPIRES_S = 180;
export const DEFAULT_RESEND_S = 60;
export const PASSWORD_MIN = 8;

// The avatar a new account starts with: the current look in the default
// outfit, without constructor look, supplied outfit or pet.
export function registerAvatar(avatar: Avatar): AvatarRecord {
  const record: { -readonly [K in keyof AvatarRecord]: AvatarRecord[K] } = { co: 'frog', pt: 0 };
  for (const field of ['sk', 'hs', 'hc', 'sh', 'pa'] as const) {
    const value = avatar[field];
    if (typeof value === 'number') record[field] = value;
  }
  if (typeof avatar.cp === 'string' && avatar.cp !== '') record.cp = avatar.cp;
  return record;
}

function secondsField(body: FormAnswer['body'], field: string, fallback: number): number {
  const value = body[field];
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : fallback;
}

export interface SignInFormProps {
  readonly initialStep: 'login' | 'register';
  readonly onComplete: () => void;
  readonly avatar: Avatar;
  // A signed-in guest or quick-entry user registers itself: its name may stay.
  readonly selfRegister?: boolean;
  readonly headingLevel?: 2 | 3;
  // Links below the form (quick entry, back to the guest form).
  readonly footer?: ReactNode;
}

const TITLES = {
  login: 'auth.login.title',
  register: 'auth.register.title',
  code: 'auth.code.title',
  reset: 'auth.reset.title',
  resetCode: 'auth.resetCode.title',
} as const;

const SUBMITS = {
  login: 'auth.submit.login',
  register: 'auth.submit.register',
  code: 'auth.submit.code',
  reset: 'auth.submit.reset',
  resetCode: 'auth.submit.resetCode',
} as const;

export function SignInForm({ initialStep, onComplete, avatar, selfRegister = false, headingLevel = 2, footer }: SignInFormProps) {
  const [step, setStep] = useState<SignInStep>(initialStep);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [password2, setPassword2] = useState('');
  const [name, setName] = useState('');
  const [newPassword, setNewPassword] = useState('');
  const [digits, setDigits] = useState<CodeDigits>(EMPTY_CODE);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const [codeEnd, setCodeEnd] = useState(0);
  const [resendEnd, setResendEnd] = useState(0);
  // The state flag lags one render behind; the ref stops a second request
  // started in the same moment (a double click, auto-submit and Enter).
  const running = useRef(false);
  const { now, refresh } = useCountdownClock(codeEnd, resendEnd);
  const ids = useId();

  const purpose = step === 'resetCode' || step === 'reset' ? 'reset' : 'register';
  const codeLeft = secondsLeft(codeEnd, now);
  const resendLeft = secondsLeft(resendEnd, now);

  const request = async (url: string, body: unknown): Promise<FormAnswer | null> => {
    if (running.current) return null;
    running.current = true;
    setBusy(true);
    setError('');
    try {
      return await authRequest(url, body);
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const startTimers = (answer: FormAnswer) => {
    const at = Date.now();
    setCodeEnd(at + secondsField(answer.body, 'expiresIn', DEFAULT_EXPIRES_S) * 1000);
    setResendEnd(at + secondsField(answer.body, 'resendIn', DEFAULT_RESEND_S) * 1000);
    refresh();
  };

  // Register and reset: a code was sent, or one is still on its way (429
  // with retryIn: the earlier code stays valid, only resending waits).
  const toCodeStep = (answer: FormAnswer, next: 'code' | 'resetCode'): boolean => {
    if (answer.ok) {
      startTimers(answer);
    } else {
      const retryIn = answer.status === 429 ? retryInOf(answer) : null;
      if (retryIn === null) {
        setError(authErrorText(answer));
        return false;
      }
      setResendEnd(Date.now() + retryIn * 1000);
      refresh();
    }
    setDigits(EMPTY_CODE);
    setStep(next);
    return true;
  };

  const verify = async (code: CodeDigits) => {
    const answer = await request('/api/auth/verify', { email, code: codeText(code), password });
    if (!answer) return;
    if (answer.ok) onComplete();
    else setError(authErrorText(answer));
  };

  const submit = async () => {
    switch (step) {
      case 'login': {
        const answer = await request('/api/auth/login', { email, password });
        if (!answer) return;
        if (answer.ok) onComplete();
        else setError(authErrorText(answer));
        return;
      }
      case 'register': {
        if (password !== password2) {
          setError(translate('auth.passwordsDiffer'));
          return;
        }
        const trimmed = name.trim();
        if (trimmed === '' && !selfRegister) {
          setError(translate('auth.err.name'));
          return;
        }
        const body = { email, password, ...(trimmed !== '' ? { name: trimmed } : {}), avatar: registerAvatar(avatar) };
        const answer = await request('/api/auth/register', body);
        if (answer) toCodeStep(answer, 'code');
        return;
      }
      case 'code':
        if (!isComplete(digits)) {
          setError(translate('auth.err.wrong'));
          return;
        }
        await verify(digits);
        return;
      case 'reset': {
        const answer = await request('/api/auth/reset', { email });
        if (answer && toCodeStep(answer, 'resetCode')) {
          setPassword('');
          setPassword2('');
          setNewPassword('');
        }
        return;
      }
      case 'resetCode': {
        if (!isComplete(digits)) {
          setError(translate('auth.err.wrong'));
          return;
        }
        if (Array.from(newPassword).length < PASSWORD_MIN) {
          setError(translate('auth.err.password'));
          return;
        }
        const answer = await request('/api/auth/reset/confirm', { email, code: codeText(digits), password: newPassword });
        if (!answer) return;
        if (answer.ok) onComplete();
        else setError(authErrorText(answer));
        return;
      }
    }
  };

  const resend = async () => {
    if (resendLeft > 0) return;
    const answer = await request('/api/auth/resend', { email, purpose });
    if (!answer) return;
    if (answer.ok) {
      startTimers(answer);
      return;
    }
    const retryIn = answer.status === 429 ? retryInOf(answer) : null;
    if (retryIn !== null) {
      setResendEnd(Date.now() + retryIn * 1000);
      refresh();
    } else {
      setError(authErrorText(answer));
    }
  };

  const onDigits = (next: CodeDigits) => {
    setDigits(next);
    // Only registration finishes by itself; a reset still needs the password.
    if (step === 'code' && isComplete(next) && !running.current) void verify(next);
  };

  const go = (next: SignInStep) => {
    setError('');
    setStep(next);
  };

  const onSubmit = (event: SubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    void submit();
  };

  const errorId = `${ids}-error`;
  const timerId = `${ids}-timer`;
  const Heading = headingLevel === 2 ? 'h2' : 'h3';
  const codeStep = step === 'code' || step === 'resetCode';

  return (
    <form className="sign-in-form" data-step={step} onSubmit={onSubmit} noValidate aria-describedby={error !== '' ? errorId : undefined}>
      <Heading className="sign-in-title">{translate(TITLES[step])}</Heading>

      {(step === 'login' || step === 'register' || step === 'reset') && (
        <label className="field">
          <span>{translate('auth.email')}</span>
          <input
            type="email"
            autoComplete="email"
            required
            value={email}
            disabled={busy}
            onChange={(event) => {
              setEmail(event.target.value);
            }}
          />
        </label>
      )}

      {step === 'register' && (
        <NameField
          label={translate('auth.name')}
          value={name}
          onChange={setName}
          busy={busy}
          required={!selfRegister}
          autoComplete="name"
        />
      )}

      {(step === 'login' || step === 'register') && (
        <label className="field">
          <span>{translate('auth.password')}</span>
          <input
            type="password"
            autoComplete={step === 'login' ? 'current-password' : 'new-password'}
            required
            value={password}
            disabled={busy}
            onChange={(event) => {
              setPassword(event.target.value);
            }}
          />
        </label>
      )}

      {step === 'register' && (
        <label className="field">
          <span>{translate('auth.passwordRepeat')}</span>
          <input
            type="password"
            autoComplete="new-password"
            required
            value={password2}
            disabled={busy}
            onChange={(event) => {
              setPassword2(event.target.value);
            }}
          />
        </label>
      )}

      {codeStep && (
        <>
          <p className="sign-in-sent">{translate('auth.code.sent', { email })}</p>
          <CodeBoxes digits={digits} onChange={onDigits} disabled={busy} describedBy={timerId} />
          <p id={timerId} className="sign-in-timer" aria-live="polite">
            {codeEnd > 0 &&
              (codeLeft > 0 ? translate('auth.code.valid', { time: minutesAndSeconds(codeLeft) }) : translate('auth.err.expired'))}
          </p>
        </>
      )}

      {step === 'resetCode' && (
        <label className="field">
          <span>{translate('auth.newPassword')}</span>
          <input
            type="password"
            autoComplete="new-password"
            minLength={PASSWORD_MIN}
            required
            value={newPassword}
            disabled={busy}
            onChange={(event) => {
              setNewPassword(event.target.value);
            }}
          />
        </label>
      )}

      <p id={errorId} className="form-error" role="alert">
        {error}
      </p>

      <div className="form-actions">
        <button type="submit" className="button primary" disabled={busy}>
          {translate(SUBMITS[step])}
        </button>
        {codeStep && (
          <button
            type="button"
            className="button"
            disabled={busy || resendLeft > 0}
            onClick={() => {
              void resend();
            }}
          >
            {resendLeft > 0 ? translate('auth.resendIn', { s: resendLeft }) : translate('auth.resend')}
          </button>
        )}
      </div>

      <div className="form-links">
        {step === 'login' && (
          <>
            <button
              type="button"
              className="link-button"
              onClick={() => {
                go('register');
              }}
            >
              {translate('auth.toRegister')}
            </button>
            <button
              type="button"
              className="link-button"
              onClick={() => {
                go('reset');
              }}
            >
              {translate('auth.forgot')}
            </button>
          </>
        )}
        {step === 'register' && (
          <button
            type="button"
            className="link-button"
            onClick={() => {
              go('login');
            }}
          >
            {translate('auth.toLogin')}
          </button>
        )}
        {step === 'code' && (
          <button
            type="button"
            className="link-button"
            onClick={() => {
              go('register');
            }}
          >
            {translate('auth.back')}
          </button>
        )}
        {(step === 'reset' || step === 'resetCode') && (
          <button
            type="button"
            className="link-button"
            onClick={() => {
              go(step === 'reset' ? 'login' : 'reset');
            }}
          >
            {translate('auth.back')}
          </button>
        )}
        {footer}
      </div>
    </form>
  );
}
