// Door leaves and padlocks, painted each frame from every door's openness.
import type { Graphics } from 'pixi.js';
import type { DoorRun } from '@zarn/world';
import { CELL } from './camera';

export function paintDoor(g: Graphics, door: DoorRun, classic: boolean): void {
  const [x, y, w, h] = door.rect;
  const shut = (1 - door.open) / 2;
  if (door.axis === 'h') {
    const leaf = w * shut;
    if (classic) {
      const ly = y + h / 2 - 2.5;
      if (leaf > 0)
        g.rect(x, ly, leaf, 5)
          .rect(x + w - leaf, ly, leaf, 5)
          .fill({ color: 0xb78e5e, alpha: 0.95 });
      return;
    }
    g.rect(x, y + h - CELL - 3, w, 3).fill({ color: 0x4a4f5c });
    if (leaf > 0) {
      const top = y + h - 28;
      g.rect(x, top, leaf, 28)
        .rect(x + w - leaf, top, leaf, 28)
        .fill({ color: 0xcfe6f2, alpha: 0.5 })
        .stroke({ width: 0.8, color: 0x3b4252 });
      g.rect(x + 2, top + 3, Math.min(2, leaf), 10).fill({ color: 0xffffff, alpha: 0.7 });
    }
    return;
  }
  const leaf = h * shut;
  const cx = x + w / 2;
  if (classic) {
    if (leaf > 0)
      g.rect(cx - 2.5, y, 5, leaf)
        .rect(cx - 2.5, y + h - leaf, 5, leaf)
        .fill({ color: 0xb78e5e, alpha: 0.95 });
    return;
  }
  g.rect(cx - 2, y - 2, 4, 4)
    .rect(cx - 2, y + h - 2, 4, 4)
    .fill({ color: 0x4a4f5c });
  g.rect(cx - 0.5, y, 1, h).fill({ color: 0x747d90, alpha: 0.6 });
  if (leaf > 0)
    g.rect(cx - 2, y, 4, leaf)
      .rect(cx - 2, y + h - leaf, 4, leaf)
      .fill({ color: 0xcfe6f2, alpha: 0.62 })
      .stroke({ width: 0.65, color: 0x4c596b });
}

export function paintPadlock(g: Graphics, door: DoorRun): void {
  const [x, y, w, h] = door.rect;
  const cx = x + w / 2;
  const cy = y + h / 2;
  g.roundRect(cx - 3, cy - 7, 6, 7, 3).stroke({ width: 1.4, color: 0xffc6c9 });
  g.roundRect(cx - 5, cy - 3, 10, 8, 1.5)
    .fill({ color: 0xe35c73 })
    .stroke({ width: 0.8, color: 0xa93851 });
  g.circle(cx, cy + 0.5, 1.1)
    .rect(cx - 0.5, cy + 0.5, 1, 2.2)
    .fill({ color: 0xfff5eb });
}
