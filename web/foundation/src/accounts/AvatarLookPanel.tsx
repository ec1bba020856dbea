// The "Look" tab: the figure's basic colours and hair style, and, when the
// service has a constructor, every layer's part and every colour slot with
// its palettes and a custom colour.
import type { AvatarManifest } from '../avatars/manifest';
import {
  COLOUR_SLOTS,
  customColourOfHex,
  hexOfCustomColour,
  isCustomColour,
  LAYERS,
  normaliseLook,
  SLOT,
  stepSlot,
  withSlot,
  type SlotName,
} from '../avatars/look';
import { cssOf } from '../avatars/paint';
import { HAIR, HAIR_STYLES, indexIn, SHIRT, SKIN, TROUSERS } from '../avatars/palettes';
import { translate } from '../i18n/locale';
import type { MessageKey } from '../i18n/keys';
import type { Avatar } from '../store/records';

type BasicField = 'sk' | 'hs' | 'hc' | 'sh' | 'pa';

const BASIC_SIZES: Readonly<Record<BasicField, number>> = {
  sk: SKIN.length,
  hs: HAIR_STYLES,
  hc: HAIR.length,
  sh: SHIRT.length,
  pa: TROUSERS.length,
};
const BASIC_FIELDS: readonly BasicField[] = ['sk', 'hs', 'hc', 'sh', 'pa'];

const GROUPS = ['face', 'hair', 'clothes', 'extras'] as const;
const GROUP_COLOURS: Readonly<Record<(typeof GROUPS)[number], readonly SlotName[]>> = {
  face: ['skin', 'eyeColor'],
  hair: ['hairColor'],
  clothes: ['topColor', 'topColor2', 'bottomColor', 'shoesColor', 'shoesColor2'],
  extras: ['hatColor', 'glassesColor'],
};

function Stepper({
  label,
  value,
  count,
  onStep,
}: {
  readonly label: string;
  readonly value: number;
  readonly count: number;
  readonly onStep: (by: number) => void;
}) {
  return (
    <li className="avatar-part">
      <button
        type="button"
        className="icon-button"
        aria-label={translate('avatar.previous', { part: label })}
        onClick={() => {
          onStep(-1);
        }}
      >
        ‹
      </button>
      <span aria-live="polite">{translate('avatar.value', { part: label, value: `${value + 1}/${count}` })}</span>
      <button
        type="button"
        className="icon-button"
        aria-label={translate('avatar.next', { part: label })}
        onClick={() => {
          onStep(1);
        }}
      >
        ›
      </button>
    </li>
  );
}

function ColourRow({
  slot,
  value,
  manifest,
  onPick,
}: {
  readonly slot: SlotName;
  readonly value: number;
  readonly manifest: AvatarManifest;
  readonly onPick: (value: number) => void;
}) {
  const label = translate(`avatar.colour.${slot}` as MessageKey);
  const palettes = manifest.palettes.get(COLOUR_SLOTS[slot] ?? 'cloth') ?? manifest.palettes.get('cloth') ?? [];
  const custom = isCustomColour(value);
  return (
    <div className="avatar-colours" role="radiogroup" aria-label={label}>
      <span className="avatar-colours-label">{label}</span>
      {palettes.map((shades, index) => (
        <button
          // Palettes are fixed for the manifest's lifetime.
          key={index}
          type="button"
          role="radio"
          aria-checked={!custom && value === index}
          aria-label={translate('avatar.swatch', { part: label, value: index + 1 })}
          className="avatar-swatch"
          style={{ background: cssOf(shades[3] ?? shades[0] ?? [0, 0, 0]) }}
          onClick={() => {
            onPick(index);
          }}
        />
      ))}
      <input
        type="color"
        className="avatar-custom"
        aria-label={translate('avatar.custom', { part: label })}
        value={custom ? hexOfCustomColour(value) : '#808080'}
        onChange={(event) => {
          const picked = customColourOfHex(event.target.value);
          if (picked !== null) onPick(picked);
        }}
      />
    </div>
  );
}

export function AvatarLookPanel({
  draft,
  manifest,
  onChange,
}: {
  readonly draft: Avatar;
  readonly manifest: AvatarManifest | null | undefined;
  /** Takes an update of the draft, since steps may come faster than renders. */
  readonly onChange: (update: (was: Avatar) => Avatar) => void;
}) {
  // Edited in its normalised form, so an old 16-slot look keeps its default face.
  const lookOf = (avatar: Avatar) => {
    const own = avatar.lk?.map((value) => (typeof value === 'number' ? value : 0)) ?? [];
    return manifest ? normaliseLook(own, manifest) : own;
  };
  const look = lookOf(draft);
  const setLook = (change: (look: number[]) => number[]) => {
    onChange((was) => ({ ...was, lk: change(lookOf(was)) }));
  };
  return (
    <div className="avatar-look">
      <fieldset>
        <legend>{translate('avatar.figure')}</legend>
        <ul className="avatar-parts">
          {BASIC_FIELDS.map((field) => (
            <Stepper
              key={field}
              label={translate(`avatar.part.${field}`)}
              value={indexIn(draft[field], BASIC_SIZES[field])}
              count={BASIC_SIZES[field]}
              onStep={(by) => {
                const size = BASIC_SIZES[field];
                onChange((was) => ({ ...was, [field]: (indexIn(was[field], size) + by + size) % size }));
              }}
            />
          ))}
        </ul>
      </fieldset>
      {manifest === null && <p className="avatar-note">{translate('avatar.noConstructor')}</p>}
      {manifest !== null &&
        manifest !== undefined &&
        GROUPS.map((group) => (
          <fieldset key={group}>
            <legend>{translate(`avatar.group.${group}`)}</legend>
            <ul className="avatar-parts">
              {LAYERS.filter((layer) => layer.group === group && (manifest.parts.get(layer.id)?.length ?? 0) > 1).map((layer) => {
                const count = manifest.parts.get(layer.id)?.length ?? 1;
                const slot = SLOT[layer.part];
                return (
                  <Stepper
                    key={layer.id}
                    label={translate(`avatar.layer.${layer.id}` as MessageKey)}
                    value={(((look[slot] ?? 0) % count) + count) % count}
                    count={count}
                    onStep={(by) => {
                      setLook((was) => stepSlot(was, slot, by, count));
                    }}
                  />
                );
              })}
            </ul>
            {GROUP_COLOURS[group].map((slot) => (
              <ColourRow
                key={slot}
                slot={slot}
                value={look[SLOT[slot]] ?? 0}
                manifest={manifest}
                onPick={(value) => {
                  setLook((was) => withSlot(was, SLOT[slot], value));
                }}
              />
            ))}
          </fieldset>
        ))}
    </div>
  );
}
