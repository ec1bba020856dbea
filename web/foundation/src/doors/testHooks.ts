// End-to-end tests step on doors without an office map to walk on: the
// local service's test shell script (--shell-script) creates
// window.__ZARN_TEST_HOOKS__ before the page starts, and only then does the
// page put its door handler there. A page shell without that script has no
// such object and nothing is exposed.
import { isPlainObject } from '../store/storage';
import { onGate } from './index';

export function offerTestHooks(win: Window = window): void {
  const hooks = (win as unknown as { __ZARN_TEST_HOOKS__?: unknown }).__ZARN_TEST_HOOKS__;
  if (isPlainObject(hooks) && !Object.isFrozen(hooks)) hooks['onGate'] = onGate;
}
