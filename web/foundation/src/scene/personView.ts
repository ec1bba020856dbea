// What the scene shows of one person: the figure in the entity layer, a
// shadow under it, a ring while speaking, and the name tag and emote
// bubble in the screen layer.
import { Container, Graphics, Sprite, Text, TextStyle, Texture } from 'pixi.js';
import type { AvatarRecord } from '@zarn/contract';
import type { Character } from '../avatars/character';
import { OUTLINE, TAG_FONT } from './palette';
import { TagPlate } from './tagPlate';

export const BUBBLE_MS = 2600;
const MARK_RESOLUTION = 4;

let shared: { shadow: Texture; ring: Texture } | null = null;
/** The soft shadow (about 15 × 6) and the speaking ring (9 × 4 radii, teal), painted once. */
function marks(): { shadow: Texture; ring: Texture } {
  if (shared) return shared;
  const paint = (w: number, h: number, draw: (ctx: CanvasRenderingContext2D) => void): Texture => {
    const c = document.createElement('canvas');
    c.width = w * MARK_RESOLUTION;
    c.height = h * MARK_RESOLUTION;
    const ctx = c.getContext('2d');
    if (ctx) {
      ctx.scale(MARK_RESOLUTION, MARK_RESOLUTION);
      draw(ctx);
    }
    return Texture.from(c);
  };
  shared = {
    shadow: paint(16, 7, (ctx) => {
      ctx.fillStyle = 'rgba(0, 0, 0, 0.22)';
      ctx.beginPath();
      ctx.ellipse(8, 3.5, 7.5, 3, 0, 0, Math.PI * 2);
      ctx.fill();
    }),
    ring: paint(22, 12, (ctx) => {
      ctx.strokeStyle = '#3cc9b0';
      ctx.lineWidth = 1.5;
      ctx.beginPath();
      ctx.ellipse(11, 6, 9, 4, 0, 0, Math.PI * 2);
      ctx.stroke();
    }),
  };
  return shared;
}
const BUBBLE_POP_MS = 220;
const BUBBLE_FADE_MS = 400;
const BUBBLE_STYLE = new TextStyle({ fontFamily: TAG_FONT, fontSize: 24 });

/** The bubble's scale while it pops in (p from 0 to 1). */
export const popScale = (p: number): number => 0.4 + 0.6 * (1 - (1 - p) ** 3 * Math.cos(9 * p));

export class PersonView {
  readonly figure = new Sprite();
  readonly shadow: Sprite;
  readonly ring: Sprite;
  readonly tag = new TagPlate();
  readonly bubble = new Container();
  character: Character | null = null;
  /** The look the character was made for. */
  look: AvatarRecord | undefined;
  /** Screen point of the tag anchor and the lift spreading gives it. */
  tagX = 0;
  tagBase = 0;
  lift = 0;
  shown = false;
  /** Drawing this person failed once (reported once). */
  failed = false;
  private bubbleGlyph: string | null = null;
  private bubbleStart = 0;

  constructor(
    readonly id: number,
    entityLayer: Container,
    shadowLayer: Container,
    ringLayer: Container,
    tagLayer: Container,
  ) {
    // One shared picture each: sprites batch where a shape per person would not.
    this.shadow = new Sprite(marks().shadow);
    this.shadow.anchor.set(0.5);
    this.shadow.scale.set(1 / MARK_RESOLUTION);
    this.ring = new Sprite(marks().ring);
    this.ring.anchor.set(0.5);
    this.ring.scale.set(1 / MARK_RESOLUTION);
    this.figure.eventMode = 'none';
    entityLayer.addChild(this.figure);
    shadowLayer.addChild(this.shadow);
    ringLayer.addChild(this.ring);
    tagLayer.addChild(this.tag.view, this.bubble);
    this.ring.visible = false;
    this.bubble.visible = false;
  }

  /** The emote glyph shown now, if any. */
  get bubbleShown(): string | null {
    return this.bubble.visible ? this.bubbleGlyph : null;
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

  /** At the feet, half a pixel up; narrower when seated. */
  placeShadow(x: number, y: number, seated: boolean): void {
    this.shadow.visible = true;
    this.shadow.position.set(x, y - 0.5);
    this.shadow.scale.set((seated ? 11.5 / 15 : 1) / MARK_RESOLUTION, 1 / MARK_RESOLUTION);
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
    // The shared shadow and ring pictures stay.
    this.shadow.destroy();
    this.ring.destroy();
    this.tag.destroy();
    this.bubble.destroy({ children: true });
  }
}
