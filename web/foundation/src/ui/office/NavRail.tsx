// The navigation rail: the workspace menu, the panes, and at its end the
// settings and the own profile.
import { useState } from 'react';
import { translate } from '../../i18n/locale';
import type { MessageKey } from '../../i18n/messages/en';
import { switchSpace } from '../../router';
import { useStore } from '../../store';
import type { DialogName } from './dialogs';
import type { PaneName } from './panes';

const RAIL_PANES: readonly (readonly [PaneName, MessageKey])[] = [
  ['people', 'rail.people'],
  ['chat', 'rail.chat'],
  ['together', 'rail.together'],
  ['music', 'rail.music'],
  ['boards', 'rail.boards'],
  ['materials', 'rail.materials'],
  ['recordings', 'rail.recordings'],
  ['game', 'rail.games'],
];

export interface NavRailProps {
  readonly pane: PaneName | null;
  readonly onPane: (pane: PaneName) => void;
  readonly onDialog: (dialog: DialogName) => void;
}

// A workspace menu entry that opens one of the office dialogs.
function DialogItem({ label, onChoose }: { readonly label: MessageKey; readonly onChoose: () => void }) {
  return (
    <li role="none">
      <button type="button" role="menuitem" onClick={onChoose}>
        {translate(label)}
      </button>
    </li>
  );
}

function WorkspaceMenu({ onDialog }: Pick<NavRailProps, 'onDialog'>) {
  const [open, setOpen] = useState(false);
  const spaces = useStore((state) => state.spaces);
  const space = useStore((state) => state.space);
  const office = useStore((state) => state.office);
  const canCreate = useStore((state) => state.canCreateSpaces);
  const role = useStore((state) => state.role);
  const kind = useStore((state) => state.kind);
  const member = role !== 'guest' && kind !== 'guest';
  const close = () => {
    setOpen(false);
  };
  const choose = (dialog: DialogName) => {
    close();
    onDialog(dialog);
  };
  return (
    <div
      className="workspace-menu"
      onKeyDown={(event) => {
        if (event.key === 'Escape' && open) {
          event.stopPropagation();
          close();
        }
      }}
    >
      <button
        type="button"
        className="rail-button workspace-button"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => {
          setOpen((was) => !was);
        }}
      >
        {(space.name || office || translate('app.name')).slice(0, 1).toLocaleUpperCase()}
        <span className="visually-hidden">{translate('rail.workspace')}</span>
      </button>
      {open && (
        <ul className="menu" role="menu" aria-label={translate('rail.workspace')}>
          {spaces.map((entry) => (
            <li key={entry.slug} role="none">
              <button
                type="button"
                role="menuitemradio"
                aria-checked={entry.slug === space.slug}
                onClick={() => {
                  close();
                  switchSpace(entry.slug, entry.name);
                }}
              >
                {entry.name}
              </button>
            </li>
          ))}
          <DialogItem label="work.title" onChoose={() => { choose('workspace'); }} />
          {member && <DialogItem label="invite.guest" onChoose={() => { choose('invite'); }} />}
          {role === 'admin' && <DialogItem label="admin.title" onChoose={() => { choose('admin'); }} />}
          {canCreate && <DialogItem label="space.new" onChoose={() => { choose('space'); }} />}
        </ul>
      )}
    </div>
  );
}

export function NavRail({ pane, onPane, onDialog }: NavRailProps) {
  return (
    <nav className="rail" aria-label={translate('rail.label')}>
      <WorkspaceMenu onDialog={onDialog} />
      {RAIL_PANES.map(([name, label]) => (
        <button
          key={name}
          type="button"
          className="rail-button"
          aria-pressed={pane === name}
          onClick={() => {
            onPane(name);
          }}
        >
          {translate(label)}
        </button>
      ))}
      <span className="rail-spacer" />
      <button
        type="button"
        className="rail-button"
        onClick={() => {
          onDialog('settings');
        }}
      >
        {translate('rail.settings')}
      </button>
      <button
        type="button"
        className="rail-button"
        onClick={() => {
          onDialog('avatar');
        }}
      >
        {translate('rail.profile')}
      </button>
    </nav>
  );
}
