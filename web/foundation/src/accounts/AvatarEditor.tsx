// The own avatar on the entry screen and in the profile: a small figure in
// the basic palettes and "Change your look", which opens the avatar dialog.
// The office draws the full character (the avatar composer).
import { useState } from 'react';
import type { AvatarComposer } from '../avatars/characterSource';
import { previewCharacters } from '../avatars/previewCharacters';
import { colourIn, HAIR, HAIR_STYLES, indexIn, SHIRT, SKIN, TROUSERS } from '../avatars/palettes';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import type { Avatar } from '../store/records';
import { AvatarDialog } from './AvatarDialog';
import { avatarRecord } from './avatarRecord';

export { avatarRecord } from './avatarRecord';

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
  const skin = colourIn(SKIN, avatar.sk);
  const hair = colourIn(HAIR, avatar.hc);
  const shirt = colourIn(SHIRT, avatar.sh);
  const trousers = colourIn(TROUSERS, avatar.pa);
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
export function applyAvatar(store: AppStore, avatar: Avatar): void {
  try {
    store.saveAvatar(avatar);
  } catch {
    store.patch({ myAvatar: avatar });
  }
}

export function AvatarEditor({
  store,
  avatar,
  save,
  characters = previewCharacters(),
}: {
  readonly store: AppStore;
  readonly avatar: Avatar;
  /** Saves a new look elsewhere first (the profile); the look is kept only when this succeeds. */
  readonly save?: (avatar: Avatar) => Promise<boolean>;
  readonly characters?: AvatarComposer;
}) {
  const [open, setOpen] = useState(false);
  const done = async (next: Avatar) => {
    if (save !== undefined && !(await save(next))) return false;
    applyAvatar(store, next);
    return true;
  };
  return (
    <div className="avatar-editor">
      <AvatarPreview avatar={avatar} />
      <button
        type="button"
        className="link-button"
        aria-haspopup="dialog"
        onClick={() => {
          setOpen(true);
        }}
      >
        {translate('avatar.edit')}
      </button>
      {open && (
        <AvatarDialog
          characters={characters}
          initial={avatar}
          onDone={done}
          onClose={() => {
            setOpen(false);
          }}
        />
      )}
    </div>
  );
}
