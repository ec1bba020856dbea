// "Enter {name}?": the dialog of a door that needs joining, or offers a
// look around as a guest. Closing it is "Stay here".
import { useId } from 'react';
import { translate } from '../i18n/locale';
import { useStore } from '../store';
import { Dialog } from '../ui/Dialog';
import { passGate, type DoorDeps } from './gate';

export function GateDialog({ deps }: { readonly deps: DoorDeps }) {
  const gate = useStore((state) => state.gate);
  const textId = useId();
  if (gate === null) return null;
  const answer = (choice: 'join' | 'guest' | 'stay') => {
    void passGate(deps, choice);
  };
  return (
    <Dialog
      title={translate('gate.title', { name: gate.name })}
      onClose={() => {
        answer('stay');
      }}
      describedBy={textId}
    >
      <p id={textId}>{translate(gate.guest ? 'gate.choose' : 'gate.join', { name: gate.name })}</p>
      <div className="dialog-actions">
        <button
          type="button"
          className="button"
          onClick={() => {
            answer('stay');
          }}
        >
          {translate('gate.stay')}
        </button>
        {gate.guest && (
          <button
            type="button"
            className="button"
            onClick={() => {
              answer('guest');
            }}
          >
            {translate('gate.guestEnter')}
          </button>
        )}
        <button
          type="button"
          className="button primary"
          onClick={() => {
            answer('join');
          }}
        >
          {translate('gate.joinEnter')}
        </button>
      </div>
    </Dialog>
  );
}
