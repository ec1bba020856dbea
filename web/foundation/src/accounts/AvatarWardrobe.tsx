// The "Outfit" and "Pet" tabs: the collection items the member may wear,
// as thumbnails; a chosen item that is still loading or failed says so.
import { useEffect, useRef } from 'react';
import type { AvatarComposer } from '../avatars/characterSource';
import { thumbnailUrl, type CollectionKind } from '../avatars/collections';
import { hasKey, translate } from '../i18n/locale';
import type { Avatar } from '../store/records';

function itemName(kind: CollectionKind, id: string): string {
  const key = `collection.${kind}.${id}`;
  return hasKey(key) ? translate(key) : id.replace(/[-_]+/gu, ' ');
}

/** Items the member may choose: without ownership data, the frog outfit (and whatever is worn now). */
export function wardrobeItems(kind: CollectionKind, draft: Avatar): string[] {
  const worn = kind === 'outfit' ? draft.co : draft.cp;
  const items = kind === 'outfit' ? ['frog'] : [];
  if (typeof worn === 'string' && worn !== '' && !items.includes(worn)) items.push(worn);
  return items;
}

// The outfit and the pet together, as they will stand, animated.
function WardrobePicture({
  characters,
  outfit,
  pet,
}: {
  readonly characters: AvatarComposer;
  readonly outfit?: string;
  readonly pet?: string;
}) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    let frame = 0;
    const start = performance.now();
    const draw = (now: number) => {
      const node = canvas.current;
      // A canvas without a 2D context (a test document) shows nothing.
      if (node?.getContext('2d') != null) characters.drawWardrobe(node, outfit, pet, now - start);
      frame = requestAnimationFrame(draw);
    };
    frame = requestAnimationFrame(draw);
    return () => {
      cancelAnimationFrame(frame);
    };
  }, [characters, outfit, pet]);
  return (
    <canvas
      ref={canvas}
      className="avatar-wardrobe-picture"
      width={256}
      height={256}
      role="img"
      aria-label={translate('avatar.wardrobePreview')}
    />
  );
}

export function AvatarWardrobe({
  kind,
  characters,
  draft,
  onChange,
}: {
  readonly kind: CollectionKind;
  readonly characters: AvatarComposer;
  readonly draft: Avatar;
  readonly onChange: (update: (was: Avatar) => Avatar) => void;
}) {
  const chosen = kind === 'outfit' ? draft.co : draft.cp;
  const items = wardrobeItems(kind, draft);
  return (
    <div className="avatar-wardrobe">
      {/* Only items the collections catalogue has can be drawn. */}
      {(characters.collections.entry('outfit', draft.co) !== undefined ||
        (draft.cp !== undefined && characters.collections.entry('pet', draft.cp) !== undefined)) && (
        <WardrobePicture
          characters={characters}
          {...(draft.co !== '' ? { outfit: draft.co } : {})}
          {...(draft.cp !== undefined ? { pet: draft.cp } : {})}
        />
      )}
      {items.length === 0 && <p className="avatar-note">{translate('avatar.noPets')}</p>}
      <div className="avatar-items" role="radiogroup" aria-label={translate(`avatar.tab.${kind}`)}>
        {items.map((id) => {
          const entry = characters.collections.entry(kind, id);
          return (
            <button
              key={id}
              type="button"
              role="radio"
              aria-checked={chosen === id}
              className="avatar-item"
              onClick={() => {
                onChange((was) => (kind === 'outfit' ? { ...was, co: id } : { ...was, cp: id }));
              }}
            >
              {entry !== undefined && <img src={thumbnailUrl(entry)} alt="" width={54} height={78} />}
              <span>{itemName(kind, id)}</span>
            </button>
          );
        })}
      </div>
      {kind === 'pet' && typeof draft.cp === 'string' && draft.cp !== '' && (
        <button
          type="button"
          className="button"
          onClick={() => {
            onChange((was) => {
              const rest = { ...was };
              delete rest.cp;
              return rest;
            });
          }}
        >
          {translate('avatar.putPetAway')}
        </button>
      )}
    </div>
  );
}
