// The own avatar on the entry screen: a small pixel figure in the basic
// palettes and, on request, steppers for its colours and hair style. The
// office draws the full character (the avatar composer); this is the look
// a visitor picks before entering.
import { useId, useState } from 'react';
import type { AvatarRecord } from '@zarn/contract';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import type { Avatar } from '../store/records';

export const SKIN = ['#f8d8b8', '#ecc09a', '#d09868', '#a87048', '#7c4e30', '#523222'] as const;
export const HAIR = ['#3c2e48', '#5a3a28', '#8a5a30', '#e0b040', '#c04830', '#9a9aa8', '#3868b8', '#b04ca8'] as const;
export const SHIRT = ['#e05048', '#f0a038', '#f0d848', '#58c068', '#38c0b0', '#4890e0', '#8860d0', '#f0f0f4'] as const;
export const TROUSERS = ['#38405c', '#4a5a7a', '#7a5232', '#3d5a3d', '#5a3a5a', '#8a8a98', '#b08a5a', '#26262e'] as const;
export const HAIR_STYLES = 6;

type Part = 'sk' | 'hs' | 'hc' | 'sh' | 'pa';

const PART_SIZES: Readonly<Record<Part, number>> = {
  sk: SKIN.length,
  hs: HAIR_STYLES,
  hc: HAIR.length,
  sh: SHIRT.length,
  pa: TROUSERS.length,
};

const PARTS: readonly Part[] = ['sk', 'hs', 'hc', 'sh', 'pa'];

// Out-of-range indices fall back to index 0.
function indexIn(value: unknown, size: number): number {
  return typeof value === 'number' && Number.isInteger(value) && value >= 0 && value < size ? value : 0;
}

function colour(palette: readonly string[], value: unknown): string {
  return palette[indexIn(value, palette.length)] ?? palette[0] ?? '#000';
}

// The fields of the avatar that the service takes (it refuses others).
export function avatarRecord(avatar: Avatar): AvatarRecord {
  const record: { -readonly [K in keyof AvatarRecord]: AvatarRecord[K] } = {};
  for (const field of ['sk', 'hs', 'hc', 'sh', 'pa', 'os', 'pt'] as const) {
    const value = avatar[field];
    if (typeof value === 'number' && Number.isInteger(value)) record[field] = value;
  }
  if (typeof avatar.co === 'string' && avatar.co !== '') record.co = avatar.co;
  if (typeof avatar.cp === 'string' && avatar.cp !== '') record.cp = avatar.cp;
  if (Array.isArray(avatar.lk) && avatar.lk.every((value) => typeof value === 'number')) record.lk = avatar.lk;
  return record;
}

// Hair shapes by style: rectangles [x, y, width, height] on a 12 × 16 grid.
const HAIR_SHAPES: readonly (readonly (readonly [number, number, number, number])[])[] = [
  [[3, 1, 6, 2]],
  [
    [3, 1, 6, 2],
    [2, 2, 1, 3],
    [9, 2, 1, 3],
  ],
  [
    [2, 0, 8, 2],
    [2, 2, 1, 5],
    [9, 2, 1, 5],
  ],
  [
    [4, 0, 4, 1],
    [3, 1, 6, 2],
  ],
  [[3, 1, 6, 1]],
  [
    [2, 1, 8, 2],
    [2, 3, 2, 1],
    [8, 3, 2, 1],
  ],
];

export function AvatarPreview({ avatar, size = 96 }: { readonly avatar: Avatar; readonly size?: number }) {
  const skin = colour(SKIN, avatar.sk);
  const hair = colour(HAIR, avatar.hc);
  const shirt = colour(SHIRT, avatar.sh);
  const trousers = colour(TROUSERS, avatar.pa);
  const shapes = HAIR_SHAPES[indexIn(avatar.hs, HAIR_STYLES)] ?? HAIR_SHAPES[0] ?? [];
  return (
    <svg
      className="avatar-preview"
      viewBox="0 0 12 16"
      width={size}
      height={(size * 16) / 12}
      role="img"
      aria-label={translate('avatar.preview')}
      shapeRendering="crispEdges"
      data-avatar={JSON.stringify(avatarRecord(avatar))}
    >
      <rect x={3} y={2} width={6} height={5} fill={skin} />
      {shapes.map(([x, y, width, height]) => (
        <rect key={`${x}-${y}-${width}-${height}`} x={x} y={y} width={width} height={height} fill={hair} />
      ))}
      <rect x={4} y={4} width={1} height={1} fill="#222" />
      <rect x={7} y={4} width={1} height={1} fill="#222" />
      <rect x={3} y={7} width={6} height={4} fill={shirt} />
      <rect x={2} y={7} width={1} height={3} fill={skin} />
      <rect x={9} y={7} width={1} height={3} fill={skin} />
      <rect x={3} y={11} width={6} height={3} fill={trousers} />
      <rect x={3} y={14} width={2} height={1} fill="#333" />
      <rect x={7} y={14} width={2} height={1} fill="#333" />
    </svg>
  );
}

// Saved for next time when the browser lets it; otherwise the look still
// holds for this visit.
function applyAvatar(store: AppStore, avatar: Avatar): void {
  try {
    store.saveAvatar(avatar);
  } catch {
    store.patch({ myAvatar: avatar });
  }
}

export function AvatarEditor({ store, avatar }: { readonly store: AppStore; readonly avatar: Avatar }) {
  const [open, setOpen] = useState(false);
  const panelId = useId();
  const step = (part: Part, by: number) => {
    // From the store, not the rendered value: steps may come faster than renders.
    const current = store.get().myAvatar;
    const size = PART_SIZES[part];
    const next = (indexIn(current[part], size) + by + size) % size;
    applyAvatar(store, { ...current, [part]: next });
  };
  return (
    <div className="avatar-editor">
      <AvatarPreview avatar={avatar} />
      <button
        type="button"
        className="link-button"
        aria-expanded={open}
        aria-controls={panelId}
        onClick={() => {
          setOpen((was) => !was);
        }}
      >
        {translate(open ? 'avatar.done' : 'avatar.edit')}
      </button>
      {open && (
        <ul id={panelId} className="avatar-parts">
          {PARTS.map((part) => {
            const label = translate(`avatar.part.${part}`);
            const value = indexIn(avatar[part], PART_SIZES[part]) + 1;
            return (
              <li key={part} className="avatar-part">
                <button
                  type="button"
                  className="icon-button"
                  aria-label={translate('avatar.previous', { part: label })}
                  onClick={() => {
                    step(part, -1);
                  }}
                >
                  ‹
                </button>
                <span aria-live="polite">{translate('avatar.value', { part: label, value })}</span>
                <button
                  type="button"
                  className="icon-button"
                  aria-label={translate('avatar.next', { part: label })}
                  onClick={() => {
                    step(part, 1);
                  }}
                >
                  ›
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
