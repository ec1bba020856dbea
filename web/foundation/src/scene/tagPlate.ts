// One name tag: the plate with the status dot or activity icon, the name
// cut to fit, and the conversation, sharing and hand marks after it. Each
// tag is painted into a canvas of its own, one texture shown as one sprite,
// and painted again only when one of its inputs changes.
import { Sprite, Texture } from 'pixi.js';
import type { PersonStatus } from '@zarn/contract';
import { cutToFit, plateParts, tidyName } from './nameTags';
import { STATUS_COLOURS, TAG_FONT, UNKNOWN_STATUS } from './palette';

const NAME_FONT = `600 13px ${TAG_FONT.map((f) => (f.includes(' ') ? `"${f}"` : f)).join(', ')}`;
const HAND_FONT = `15px ${TAG_FONT.join(', ')}`;
const HAND = '✋';
/** Device pixels per plate pixel: sharp text on dense screens. */
const RESOLUTION = 2;
const TOP = 22;
const HEIGHT = 28;

const hex = (colour: number): string => `#${colour.toString(16).padStart(6, '0')}`;

export interface TagInputs {
  readonly name: string;
  readonly status: PersonStatus;
  readonly own: boolean;
  readonly classic: boolean;
  readonly inConversation: boolean;
  readonly sharing: boolean;
  readonly hand: boolean;
  /** The activity icon, when the person shows one. */
  readonly icon: CanvasImageSource | null;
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

let measurer: CanvasRenderingContext2D | null = null;
function measure(text: string, font: string): number {
  measurer ??= document.createElement('canvas').getContext('2d');
  if (!measurer) return text.length * 7;
  measurer.font = font;
  return measurer.measureText(text).width;
}

export class TagPlate {
  /** Anchored at the tag's anchor point (22 px below the plate's top, at its centre). */
  readonly view = new Sprite();
  width = 0;
  /** How often the plate was painted. */
  draws = 0;
  private inputs: TagInputs | null = null;

  /** Paints the plate again when its inputs changed; returns whether it did. */
  update(inputs: TagInputs): boolean {
    if (this.inputs && sameInputs(this.inputs, inputs)) return false;
    this.inputs = inputs;
    this.paint(inputs);
    this.draws += 1;
    return true;
  }

  private paint(t: TagInputs): void {
    const handWidth = t.hand ? measure(HAND, HAND_FONT) : 0;
    const parts = plateParts({ activity: t.icon !== null, inConversation: t.inConversation, sharing: t.sharing, handWidth }, t.limit);
    const text = cutToFit(tidyName(t.name), parts.room, (s) => measure(s, NAME_FONT));
    const textWidth = Math.ceil(measure(text, NAME_FONT));
    const width = parts.left + textWidth + parts.right;
    this.width = width;
    const canvas = document.createElement('canvas');
    canvas.width = Math.ceil(width * RESOLUTION);
    canvas.height = HEIGHT * RESOLUTION;
    const ctx = canvas.getContext('2d');
    if (ctx) {
      ctx.scale(RESOLUTION, RESOLUTION);
      ctx.globalAlpha = 0.9;
      ctx.fillStyle = t.own && !t.classic ? '#4c56e6' : '#1d2433';
      ctx.beginPath();
      ctx.roundRect(0, 0, width, HEIGHT, 9);
      ctx.fill();
      ctx.globalAlpha = 1;
      const mid = TOP - 8;
      if (t.icon) {
        ctx.fillStyle = '#ffffff';
        ctx.beginPath();
        ctx.roundRect(4, mid - 9, 18, 18, 5);
        ctx.fill();
        ctx.drawImage(t.icon, 4 + 2.5, mid - 6.5, 13, 13);
      } else {
        ctx.fillStyle = hex((STATUS_COLOURS as Partial<Record<string, number>>)[t.status] ?? UNKNOWN_STATUS);
        ctx.beginPath();
        ctx.arc(10, mid, 3, 0, Math.PI * 2);
        ctx.fill();
      }
      ctx.fillStyle = '#ffffff';
      ctx.font = NAME_FONT;
      ctx.textBaseline = 'middle';
      ctx.fillText(text, parts.left, mid + 0.5);
      let x = parts.left + textWidth + 3;
      if (t.inConversation) {
        ctx.fillStyle = '#3cc9b0';
        ctx.beginPath();
        ctx.roundRect(x, mid - 4, 6, 8, 2);
        ctx.fill();
        x += 9;
      }
      if (t.sharing) {
        ctx.fillStyle = '#1a1526';
        ctx.fillRect(x, mid - 5, 12, 9);
        ctx.fillStyle = '#6ec8ff';
        ctx.fillRect(x + 1, mid - 4, 10, 7);
        ctx.fillStyle = '#1a1526';
        ctx.fillRect(x + 4, mid + 4, 4, 2);
        x += 15;
      }
      if (t.hand) {
        ctx.font = HAND_FONT;
        ctx.fillText(HAND, x + 1, mid + 0.5);
      }
    }
    const old = this.view.texture;
    this.view.texture = Texture.from(canvas);
    this.view.scale.set(1 / RESOLUTION);
    this.view.anchor.set(0.5, TOP / HEIGHT);
    if (old !== Texture.EMPTY) old.destroy(true);
  }

  destroy(): void {
    const texture = this.view.texture;
    this.view.destroy();
    if (texture !== Texture.EMPTY) texture.destroy(true);
  }
}
