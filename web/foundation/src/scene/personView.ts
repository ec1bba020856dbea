// What the scene shows of one person: the figure in the entity layer, a
// shadow under it, a ring while speaking, and the name tag and emote
// bubble in the screen layer.
import { Container, Graphics, Sprite, Text, TextStyle } from 'pixi.js';
import type { Character } from '../avatars/character';
import { OUTLINE, TEAL, TAG_FONT } from './palette';
import { TagPlate } from './tagPlate';

export const BUBBLE_MS = 2600;
const BUBBLE_POP_MS = 220;
const BUBBLE_FADE_MS = 400;
const BUBBLE_STYLE = new TextStyle({ fontFamily: TAG_FONT, fontSize: 24 });

/** The bubble's scale while it pops in (p from 0 to 1). */
export const popScale = (p: number): number => 0.4 + 0.6 * (1 - (1 - p) ** 3 * Math.cos(9 * p));

export class PersonView {
  readonly figure = new Sprite();
  readonly shadow = new Graphics().ellipse(0, 0, 7.5, 3).fill({ color: 0x000000, alpha: 0.22 });
  readonly ring = new Graphics().ellipse(0, 0, 9, 4).stroke({ width: 1.5, color: TEAL });
  readonly tag = new TagPlate();
  readonly bubble = new Container();
  character: Character | null = null;
  characterKey = '';
  /** Screen point of the tag anchor and the lift spreading gives it. */
  tagX = 0;
  tagBase = 0;
  lift = 0;
  shown = false;
  private bubbleGlyph: string | null = null;
  private bubbleStart = 0;

  constructor(
    readonly id: number,
    entityLayer: Container,
    shadowLayer: Container,
    ringLayer: Container,
    tagLayer: Container,
  ) {
    this.figure.eventMode = 'none';
    entityLayer.addChild(this.figure);
    shadowLayer.addChild(this.shadow);
    ringLayer.addChild(this.ring);
    tagLayer.addChild(this.tag.view, this.bubble);
    this.ring.visible = false;
    this.bubble.visible = false;
  }

  setBubble(glyph: string | null, now: number): void {
    for (const child of this.bubble.removeChildren()) child.destroy();
    this.bubbleGlyph = glyph;
    this.bubbleStart = now;
    if (glyph === null) return;
    const g = new Graphics()
      .poly([-7, 18, 7, 18, 0, 29])
      .fill({ color: 0xffffff })
      .circle(0, 0, 22)
      .fill({ color: 0xffffff })
      .stroke({ width: 1, color: OUTLINE });
    const text = new Text({ text: glyph, style: BUBBLE_STYLE, resolution: 2 });
    text.anchor.set(0.5);
    this.bubble.addChild(g, text);
  }

  /** Places the bubble over the feet at screen (x, footY); returns whether one shows. */
  placeBubble(now: number, x: number, footY: number, scale: number, tagShown: boolean): boolean {
    if (this.bubbleGlyph === null) return false;
    const age = now - this.bubbleStart;
    if (age >= BUBBLE_MS) {
      this.setBubble(null, now);
      this.bubble.visible = false;
      return false;
    }
    this.bubble.visible = tagShown;
    const p = Math.min(1, age / BUBBLE_POP_MS);
    this.bubble.scale.set(popScale(p));
    this.bubble.alpha = Math.min(1, (BUBBLE_MS - age) / BUBBLE_FADE_MS);
    this.bubble.position.set(x, footY - (26 * scale + 34) - (14 * age) / BUBBLE_MS);
    return tagShown;
  }

  hide(): void {
    this.shown = false;
    this.figure.visible = false;
    this.shadow.visible = false;
    this.ring.visible = false;
    this.tag.view.visible = false;
    this.bubble.visible = false;
  }

  destroy(): void {
    this.figure.destroy();
    this.shadow.destroy();
    this.ring.destroy();
    this.tag.destroy();
    this.bubble.destroy({ children: true });
  }
}
