// Conversations' part of the greeting: whether media is offered, whether a
// running conversation is a meeting, coworking and spatial audio.
import type { GreetingPart } from '../session/context';
import { flag } from '../session/read';

export const conversationsGreeting: GreetingPart = {
  read: (_ctx, { cfg, before }) => ({
    mediaAvailable: flag(cfg['media']),
    ...(before.conv ? { conv: { ...before.conv, meeting: flag(cfg['meeting']) } } : {}),
  }),
  greeted: (ctx, { cfg }) => {
    ctx.state.cowork = flag(cfg['cowork']);
    ctx.state.spatial = flag(cfg['spatial']);
  },
};
