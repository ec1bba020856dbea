// The texts of failed auth answers, by the service's `code`, then by status.
import type { FormAnswer } from '../api/request';
import { translate } from '../i18n/locale';
import type { MessageKey } from '../i18n/keys';

const BY_CODE: Readonly<Record<string, MessageKey>> = {
  taken: 'auth.err.taken',
  login: 'auth.err.login',
  password: 'auth.err.password',
  email: 'auth.err.email',
  wrong: 'auth.err.wrong',
  expired: 'auth.err.expired',
  mail: 'auth.err.mail',
  name: 'auth.err.name',
};

// Whole seconds of a `retryIn`, or null when the answer has none.
export function retryInOf(answer: FormAnswer): number | null {
  const value = answer.body['retryIn'];
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? Math.ceil(value) : null;
}

export function authErrorText(answer: FormAnswer): string {
  const code = answer.body['code'];
  const key = typeof code === 'string' && Object.hasOwn(BY_CODE, code) ? BY_CODE[code] : undefined;
  if (key) return translate(key);
  if (answer.status === 429) {
    const retryIn = retryInOf(answer);
    return retryIn !== null ? translate('auth.err.wait', { s: retryIn }) : translate('auth.err.tooMany');
  }
  return translate('auth.err.generic');
}
