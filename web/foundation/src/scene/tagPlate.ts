// One name tag: the plate with the status dot or activity icon, the name
// cut to fit, and the conversation, sharing and hand marks after it. Drawn
// again only when one of its inputs changes.
import { CanvasTextMetrics, Container, Graphics, Sprite, Text, TextStyle, type Texture } from 'pixi.js';
import type { PersonStatus } from '@zarn/contract';
import { cutToFit, plateParts, tidyName } from './nameTags';
import { INK, OWN_PLATE, STATUS_COLOURS, TAG_FONT, TEAL, UNKNOWN_STATUS } from './palette';

const NAME_STYLE = new TextStyle({ fontFamily: TAG_FONT, fontSize: 13, fontWeight: '600', fill: 0xffffff });
const HAND_STYLE = new TextStyle({ fontFamily: TAG_FONT, fontSize: 15 });
const HAND = '✋';

const widthOf = (text: string, style: TextStyle = NAME_STYLE): number => CanvasTextMetrics.measureText(text, style).width;
let handWidth = -1;

export interface TagInputs {
  readonly name: string;
  readonly status: PersonStatus;
  readonly own: boolean;
  readonly classic: boolean;
  readonly inConversation: boolean;
  readonly sharing: boolean;
  readonly hand: boolean;
  /** The activity icon, when the person shows one. */
  readonly icon: Texture | null;
  readonly limit: number;
}

const sameInputs = (a: TagInputs, b: TagInputs): boolean =>
  a.name === b.name &&
  a.status === b.status &&
  a.own === b.own &&
  a.classic === b.classic &&
  a.inConversation === b.inConversation &&
  a.sharing === b.sharing &&
  a.hand === b.hand &&
  a.icon === b.icon &&
  a.limit === b.limit;

export class TagPlate {
  readonly view = new Container();
  width = 0;
  /** How often the plate was drawn (the debug figures). */
  draws = 0;
  private inputs: TagInputs | null = null;

  /** Draws the plate again when its inputs changed; returns whether it did. */
  update(inputs: TagInputs): boolean {
    if (this.inputs && sameInputs(this.inputs, inputs)) return false;
    this.inputs = inputs;
    this.draw(inputs);
    this.draws += 1;
    return true;
  }

  private draw(t: TagInputs): void {
    for (const child of this.view.removeChildren()) child.destroy();
    if (handWidth < 0) handWidth = widthOf(HAND, HAND_STYLE);
    const parts = plateParts(
      { activity: t.icon !== null, inConversation: t.inConversation, sharing: t.sharing, handWidth: t.hand ? handWidth : 0 },
      t.limit,
    );
    const text = cutToFit(tidyName(t.name), parts.room, (s) => widthOf(s));
    const textWidth = Math.ceil(widthOf(text));
    const width = parts.left + textWidth + parts.right;
    this.width = width;
    const x0 = -width / 2;
    const plate = new Graphics().roundRect(x0, -22, width, 28, 9).fill({ color: t.own && !t.classic ? OWN_PLATE : INK, alpha: 0.9 });
    this.view.addChild(plate);
    if (t.icon) {
      plate.roundRect(x0 + 4, -17, 18, 18, 5).fill({ color: 0xffffff });
      const icon = new Sprite(t.icon);
      icon.width = 13;
      icon.height = 13;
      icon.position.set(x0 + 4 + 2.5, -17 + 2.5);
      this.view.addChild(icon);
    } else {
      plate.circle(x0 + 10, -8, 3).fill({ color: (STATUS_COLOURS as Partial<Record<string, number>>)[t.status] ?? UNKNOWN_STATUS });
    }
    const name = new Text({ text, style: NAME_STYLE, resolution: 2 });
    name.anchor.set(0.5, 0.5);
    name.position.set(x0 + parts.left + textWidth / 2, -8);
    this.view.addChild(name);
    let x = x0 + parts.left + textWidth + 3;
    if (t.inConversation) {
      plate.roundRect(x, -12, 6, 8, 2).fill({ color: TEAL });
      x += 9;
    }
    if (t.sharing) {
      plate.rect(x, -13, 12, 9).fill({ color: 0x1a1526 });
      plate.rect(x + 1, -12, 10, 7).fill({ color: 0x6ec8ff });
      plate.rect(x + 4, -4, 4, 2).fill({ color: 0x1a1526 });
      x += 15;
    }
    if (t.hand) {
      const hand = new Text({ text: HAND, style: HAND_STYLE, resolution: 2 });
      hand.anchor.set(0, 0.5);
      hand.position.set(x + 1, -8);
      this.view.addChild(hand);
    }
  }

  destroy(): void {
    this.view.destroy({ children: true });
  }
}
