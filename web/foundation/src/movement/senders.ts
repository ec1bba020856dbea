// What the member asks of the service about moving: walking to a tile or a
// person, following, leading, locating someone, going home and using the
// object nearby.
import type { SenderContext } from '../session/context';

export const movementSenders = {
  goToTile: (ctx: SenderContext, x: number, y: number): void => {
    ctx.world?.goToCell(Math.floor(x), Math.floor(y));
  },
  goToPerson: (ctx: SenderContext, id: number): boolean => ctx.send({ t: 'go', id }),
  follow: (ctx: SenderContext, id: number): boolean => ctx.send({ t: 'fol', id }),
  lead: (ctx: SenderContext, id: number): boolean => ctx.send({ t: 'lead', id }),
  locate: (ctx: SenderContext, id: number): boolean => ctx.send({ t: 'loc', id }),
  home: (ctx: SenderContext): boolean => ctx.send({ t: 'home' }),
  // The hint button, like the key X: stop and use the object nearby.
  useNearby: (ctx: SenderContext): void => {
    ctx.world?.use();
  },
};
