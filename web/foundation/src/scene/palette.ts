// Colours and fonts of the scene.
import type { PersonStatus } from '@zarn/contract';

export const BACKGROUND = 0x1b1830;
export const TEAL = 0x3cc9b0;
export const INK = 0x1d2433;
export const OWN_PLATE = 0x4c56e6;
export const OUTLINE = 0xe4e7ee;
export const PULSE = 0xffb84d;

export const STATUS_COLOURS: Readonly<Record<PersonStatus, number>> = {
  available: 0x5ec26a,
  busy: 0xe5584f,
  away: 0xf2d14b,
  offline: 0x8e8e9a,
  invisible: 0x8e8e9a,
};
export const UNKNOWN_STATUS = 0x8e8e9a;

export const TAG_FONT = ['Inter', 'Segoe UI Variable Text', 'Segoe UI', 'system-ui', 'sans-serif'];
export const LABEL_FONT = ['Onest', 'Nunito', 'sans-serif'];
export const PIXEL_FONT = 'Pixelify Sans';
