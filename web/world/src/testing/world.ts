// An office world for tests of what drives and draws it: the messages it
// asks to send are recorded, its reports go nowhere, and the test owns the
// clock.
import type { InMessage } from '../protocol/messages';
import type { WorldEnv } from '../world/hooks';
import { OfficeWorld } from '../world/officeWorld';

export function testWorld(now: () => number, env: Partial<WorldEnv> = {}): { world: OfficeWorld; sent: InMessage[] } {
  const sent: InMessage[] = [];
  const ignore = () => undefined;
  const world = new OfficeWorld(
    {
      input: (m) => sent.push(m),
      goTo: ignore,
      follow: ignore,
      interact: ignore,
      view: ignore,
      emote: ignore,
      toggleHand: ignore,
      resume: ignore,
    },
    {},
    {
      reducedMotion: () => false,
      economy: () => false,
      pageVisible: () => true,
      applauseSound: () => false,
      look: () => ({ has: () => false, duration: () => 0 }),
      hasSpecial: () => false,
      ...env,
    },
    now,
  );
  return { world, sent };
}
