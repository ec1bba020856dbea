// The screen layer's labels: "Office · {names}" over private offices, and
// the gate and stairs signs ("→ Garden", "↑ Floor 2"), each shown only on
// the shown storey and when the scale makes it readable.
import { Container, Graphics, Text, TextStyle } from 'pixi.js';
import type { MapRecord, Theme } from '@zarn/contract';
import { isPrivateOffice, privateOfficeLabel, storeyOfRow, type Translate } from '@zarn/world';
import { CELL, type Screen } from './camera';
import { LABEL_FONT, PIXEL_FONT } from './palette';
import { signText } from './signText';

const LABEL_STYLE = new TextStyle({ fontFamily: LABEL_FONT, fontSize: 11, fill: 0x4a4f66 });
const CLASSIC_LABEL_STYLE = new TextStyle({ fontFamily: PIXEL_FONT, fontSize: 12, fill: 0xffffff, stroke: { color: 0x1a1526, width: 3 } });
const SIGN_STYLE = new TextStyle({ fontFamily: LABEL_FONT, fontSize: 10, fontWeight: '600', fill: 0x685487 });

interface Label {
  readonly view: Container;
  /** Anchor in world pixels. */
  readonly x: number;
  readonly y: number;
  readonly storey: number;
  readonly kind: 'area' | 'sign';
}

export class SceneLabels {
  private labels: Label[] = [];

  constructor(private readonly layer: Container) {}

  build(map: MapRecord, theme: Theme, nameOf: (id: number) => string | undefined, translate: Translate): void {
    this.clear();
    const classic = theme === 'classic';
    for (const area of map.areas) {
      if (!isPrivateOffice(area)) continue;
      const text = privateOfficeLabel(area, nameOf, translate);
      if (text === '') continue;
      const view = new Container();
      const label = new Text({ text, style: classic ? CLASSIC_LABEL_STYLE : LABEL_STYLE, resolution: 2 });
      label.anchor.set(0.5);
      if (classic) label.alpha = 0.85;
      else
        view.addChild(
          new Graphics()
            .roundRect(-label.width / 2 - 8, -label.height / 2 - 3, label.width + 16, label.height + 6, (label.height + 6) / 2)
            .fill({ color: 0xffffff, alpha: 0.78 }),
        );
      view.addChild(label);
      this.add({ view, x: (area.x + area.w / 2) * CELL, y: (area.y + 0.2) * CELL, storey: storeyOfRow(map, area.y), kind: 'area' });
    }
    for (const prop of map.props) {
      const text = signText(map, prop, translate);
      if (text === '') continue;
      const view = new Container();
      const label = new Text({ text, style: SIGN_STYLE, resolution: 2 });
      label.anchor.set(0.5, 1);
      if (prop.t === 'stairs') {
        view.addChild(
          new Graphics()
            .roundRect(-label.width / 2 - 9, -label.height - 6, label.width + 18, label.height + 12, 10)
            .fill({ color: 0xf4effc, alpha: 0.96 })
            .stroke({ width: 1, color: 0xdfd5ed }),
        );
      }
      view.addChild(label);
      this.add({ view, x: (prop.x + 0.5) * CELL, y: prop.y * CELL - 28, storey: storeyOfRow(map, prop.y), kind: 'sign' });
    }
  }

  private add(label: Label): void {
    this.layer.addChild(label.view);
    this.labels.push(label);
  }

  /** Places the labels for this camera; returns whether any moved, showed or hid. */
  place(screen: Screen, scale: number, offset: { x: number; y: number }, floor: number): boolean {
    let changed = false;
    for (const l of this.labels) {
      const sx = Math.round(l.x * scale + offset.x);
      const sy = Math.round(l.y * scale + offset.y);
      const shown =
        l.kind === 'area'
          ? scale >= 1 && sx >= -100 && sx <= screen.width + 100 && sy >= -20 && sy <= screen.height && l.storey === floor
          : scale >= 1.5 &&
            sx >= -60 &&
            sx <= screen.width + 60 &&
            sy >= 0 &&
            sy <= screen.height + 20 &&
            // The storey of the prop, not of the anchor, which may sit above its top row.
            l.storey === floor;
      if (shown !== l.view.visible) changed = true;
      l.view.visible = shown;
      if (shown && (l.view.x !== sx || l.view.y !== sy)) {
        changed = true;
        l.view.position.set(sx, sy);
      }
    }
    return changed;
  }

  clear(): void {
    for (const l of this.labels) l.view.destroy({ children: true });
    this.labels = [];
  }
}
