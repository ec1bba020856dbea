// End-to-end tests walk onto doors without a drawn map to click on: the
// local service's test shell script (--shell-script) creates
// window.__ZARN_TEST_HOOKS__ before the page starts, and only then does the
// page put its door handler and a walk to a cell there. A page shell without
// that script has no such object and nothing is exposed.
import { officeSession } from '../session';
import { isPlainObject } from '../store/storage';
import { onGate } from './index';

export function offerTestHooks(win: Window = window): void {
  const hooks = (win as unknown as { __ZARN_TEST_HOOKS__?: unknown }).__ZARN_TEST_HOOKS__;
  if (!isPlainObject(hooks) || Object.isFrozen(hooks)) return;
  hooks['onGate'] = onGate;
  hooks['walkTo'] = (x: number, y: number) => {
    officeSession.world?.goToCell(x, y);
  };
}
