// What stands on a desk drawn with a style pack, as points relative to the
// tabletop: (u, v) is left + u·width, top + v·height.
import type { PropRecord } from '../map/types';
import { facingOfRot } from './pack';

export interface DressingItem {
  readonly model: string;
  readonly u: number;
  readonly v: number;
}

export function deskDressing(p: PropRecord, hasModel: (model: string) => boolean): DressingItem[] {
  const decor = p.decor ?? '';
  if (decor.startsWith('setup_') && hasModel(decor)) return [{ model: decor, u: 0.5, v: 0.9 }];
  const plant = decor.includes('plant');
  const books = decor.includes('books');
  const out: DressingItem[] = [];
  if (p.monitor === undefined) {
    if (plant) out.push({ model: 'desk_plant', u: 0.86, v: 0.6 });
    if (books) out.push({ model: 'books', u: 0.14, v: 0.7 });
    return out;
  }
  const facing = facingOfRot(p.rot);
  const screen = p.monitor === 'laptop' ? 'laptop' : 'monitor';
  if (facing === 'left' || facing === 'right') {
    out.push({ model: screen, u: 0.5, v: 0.6 });
    if (plant) out.push({ model: 'desk_plant', u: 0.5, v: 0.25 });
    return out;
  }
  const b = facing === 'back';
  if (p.monitor === 'laptop') {
    out.push({ model: 'laptop', u: 0.5, v: b ? 0.55 : 0.8 });
  } else {
    const dual = p.monitor === 'dual';
    const v = b ? 0.85 : 0.62;
    out.push({ model: 'monitor', u: dual ? 0.38 : 0.5, v });
    if (dual) out.push({ model: 'monitor_second', u: 0.64, v });
    out.push({ model: 'keyboard', u: 0.5, v: b ? 0.4 : 0.95 });
    out.push({ model: 'mouse', u: 0.66, v: b ? 0.4 : 0.93 });
  }
  if (plant) out.push({ model: 'desk_plant', u: 0.86, v: 0.6 });
  if (books) out.push({ model: 'books', u: 0.14, v: 0.7 });
  else out.push({ model: 'mug', u: 0.8, v: 0.92 });
  return out;
}
