// What the member can do with another person from the people list, without
// the map: walk to them, follow them, wave at them.
import type { MessageKey } from '../i18n/keys';
import { translate } from '../i18n/locale';

export interface PersonActionsTarget {
  goToPerson(id: number): boolean;
  follow(id: number): boolean;
  wave(id: number): boolean;
}

const BUTTONS: readonly (readonly [keyof PersonActionsTarget, MessageKey, MessageKey])[] = [
  ['goToPerson', 'people.walk', 'people.walkTo'],
  ['follow', 'people.follow', 'people.followName'],
  ['wave', 'people.wave', 'people.waveAt'],
];

export function PersonActions({
  id,
  name,
  actions,
}: {
  readonly id: number;
  readonly name: string;
  readonly actions: PersonActionsTarget;
}) {
  return (
    <span className="row-actions">
      {BUTTONS.map(([action, text, label]) => (
        <button
          key={action}
          type="button"
          className="button small"
          aria-label={translate(label, { name })}
          onClick={() => {
            actions[action](id);
          }}
        >
          {translate(text)}
        </button>
      ))}
    </span>
  );
}
