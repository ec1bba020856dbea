// Baking every prop of the default office into its cached sprite (with a fresh
// cache each time, so every prop is drawn, dressed and cropped) against
// drawing the same pictures once, unbaked, straight onto one canvas.
// Run: npx tsx bench/art/bake.bench.mjs
import { facingOfRot, footprint, propModel } from '../../web/world/src/index.ts';
import { SpriteBaker } from '../../web/foundation/src/art/bake.ts';
import { context2d } from '../../web/foundation/src/art/canvas.ts';
import { SpritePainter } from '../../web/foundation/src/art/sprites.ts';
import { MissingLog } from '../../web/foundation/src/art/missing.ts';
import { demoMap } from '../../service/src/maps/demoMap.ts';
import { report, time } from '../world/measure.mjs';
import { loadedPacks } from './packs.mjs';

const map = demoMap();
const packs = await loadedPacks(['base', 'lavender']);

for (const id of ['lavender', 'base']) {
  const make = packs.make;
  const painter = new SpritePainter(packs[id], make, new MissingLog(() => {}));
  const props = map.props.filter((p) => p.t !== 'rug' && p.t !== 'item');
  const baked = time(
    () => {
      const baker = new SpriteBaker(make);
      for (const p of props) baker.bakeProp(painter, p);
    },
    { reps: 3, rounds: 7 },
  );
  const target = make(map.w * 32, map.h * 32);
  const ctx = context2d(target);
  ctx.setTransform(2, 0, 0, 2, 0, 0);
  const unbaked = time(
    () => {
      for (const p of props) {
        const model = propModel(p);
        if (model === null) continue;
        const [fw, fh] = footprint(p);
        painter.drawIntoFootprint(ctx, model, facingOfRot(p.rot), p.x * 16 + (p.dx ?? 0), p.y * 16 + (p.dy ?? 0), fw * 16, fh * 16, true);
      }
    },
    { reps: 3, rounds: 7 },
  );
  report(`${id}: baking ${props.length} props`, baked, 'drawing them once unbaked', unbaked);
}
