// The navigation rail: the workspace menu, the panes, and at its end the
// settings and the own profile.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { translate } from '../../i18n/locale';
import type { MessageKey } from '../../i18n/keys';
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

// Moves the focus among the items of an open menu: arrows step (wrapping),
// Home and End go to the ends.
export function menuKeyTarget(key: string, count: number, current: number): number | null {
  if (count === 0) return null;
  if (key === 'ArrowDown') return current < 0 ? 0 : (current + 1) % count;
  if (key === 'ArrowUp') return current < 0 ? count - 1 : (current - 1 + count) % count;
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  return null;
}

function WorkspaceMenu({ onDialog }: Pick<NavRailProps, 'onDialog'>) {
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLUListElement>(null);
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
  const items = () => [...(menu.current?.querySelectorAll<HTMLElement>('[role^="menuitem"]') ?? [])];
  // An opened menu takes the focus on its first item.
  useEffect(() => {
    if (open) menu.current?.querySelector<HTMLElement>('[role^="menuitem"]')?.focus();
  }, [open]);
  const onMenuKey = (event: KeyboardEvent<HTMLUListElement>) => {
    if (event.key === 'Tab') {
      close();
      return;
    }
    const list = items();
    const target = menuKeyTarget(
      event.key,
      list.length,
      list.findIndex((item) => item === document.activeElement),
    );
    if (target === null) return;
    event.preventDefault();
    list[target]?.focus();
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
          button.current?.focus();
        }
      }}
    >
      <button
        ref={button}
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
        <ul ref={menu} className="menu" role="menu" aria-label={translate('rail.workspace')} onKeyDown={onMenuKey}>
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
          <DialogItem
            label="work.title"
            onChoose={() => {
              choose('workspace');
            }}
          />
          {member && (
            <DialogItem
              label="invite.guest"
              onChoose={() => {
                choose('invite');
              }}
            />
          )}
          {role === 'admin' && (
            <DialogItem
              label="admin.title"
              onChoose={() => {
                choose('admin');
              }}
            />
          )}
          {canCreate && (
            <DialogItem
              label="space.new"
              onChoose={() => {
                choose('space');
              }}
            />
          )}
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
