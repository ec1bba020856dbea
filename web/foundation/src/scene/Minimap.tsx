// The minimap: the whole shown storey small, everybody as dots, area
// counts as badges; a click walks there. M shows or hides it; its handle
// drags it anywhere in the stage and remembers where.
import { useEffect, useRef, useState, useSyncExternalStore, type PointerEvent as ReactPointerEvent } from 'react';
import { translate } from '../i18n/locale';
import { focusedFieldIn } from '../idle/pageConditions';
import { pageInputBlocked } from '../session';
import { appStore, useStore } from '../store';
import { LOCAL_KEYS, readJson, tryRemoveKey, tryWriteText } from '../store/storage';
import { currentView, subscribeView } from './currentView';
import { badgeText, clampMinimap, MINIMAP_WIDTH, minimapCell, minimapHeight, savedPosition } from './minimapGeometry';
import './scene.css';

const REDRAW_MS = 250;
const CELL = 16;

function useMinimapKey(): void {
  useEffect(() => {
    const onKey = (ev: KeyboardEvent) => {
      if (ev.code !== 'KeyM' || ev.repeat || ev.ctrlKey || ev.metaKey || ev.altKey || ev.shiftKey) return;
      if (focusedFieldIn(document) || pageInputBlocked()) return;
      appStore.saveSettings({ minimap: !appStore.get().settings.minimap });
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, []);
}

export function Minimap() {
  useMinimapKey();
  const on = useStore((state) => state.settings.minimap);
  const ready = useStore((state) => state.ready);
  const view = useSyncExternalStore(subscribeView, currentView);
  // Without a renderer there is no map picture to show.
  if (!on || !ready || !view?.drawing) return null;
  return <MinimapCanvas />;
}

function MinimapCanvas() {
  const canvas = useRef<HTMLCanvasElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState(() => savedPosition(readJson(LOCAL_KEYS.minimap)));
  const [height, setHeight] = useState(0);
  const background = useRef<{ picture: HTMLCanvasElement; rows: string; canvas: HTMLCanvasElement } | null>(null);
  const drag = useRef<{ dx: number; dy: number } | null>(null);

  useEffect(() => {
    const draw = () => {
      const view = currentView();
      const c = canvas.current;
      // Nothing to show before the office is ready; the map's picture (painted
      // on first use) then does not hold up the greeting.
      if (!view || !c || document.visibilityState !== 'visible' || !appStore.get().ready) return;
      const [mapW] = view.mapSize();
      const [top, end] = view.floorRows();
      const h = minimapHeight(mapW, end - top);
      setHeight(h);
      const dpr = Math.min(window.devicePixelRatio || 1, 2);
      if (c.width !== Math.round(MINIMAP_WIDTH * dpr) || c.height !== Math.round(h * dpr)) {
        c.width = Math.round(MINIMAP_WIDTH * dpr);
        c.height = Math.round(h * dpr);
        background.current = null;
      }
      const ctx = c.getContext('2d');
      const picture = view.mapImage();
      if (!ctx || !picture || h === 0) return;
      const rowsKey = `${top}:${end}`;
      let bg = background.current;
      if (!bg || bg.picture !== picture || bg.rows !== rowsKey) {
        const cached = document.createElement('canvas');
        cached.width = c.width;
        cached.height = c.height;
        const b = cached.getContext('2d');
        if (b) {
          b.imageSmoothingEnabled = true;
          b.drawImage(picture, 0, top * CELL, picture.width, (end - top) * CELL, 0, 0, cached.width, cached.height);
          b.fillStyle = 'rgba(20, 16, 40, 0.25)';
          b.fillRect(0, 0, cached.width, cached.height);
        }
        bg = { picture, rows: rowsKey, canvas: cached };
        background.current = bg;
      }
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.drawImage(bg.canvas, 0, 0);
      const u = (MINIMAP_WIDTH * dpr) / (mapW * CELL);
      const at = (x: number, y: number): [number, number] => [x * u, (y - top * CELL) * u];
      ctx.fillStyle = '#ffffff';
      for (const [x, y] of view.entityPositions().values()) {
        const [px, py] = at(x, y);
        ctx.beginPath();
        ctx.arc(px, py, 2 * dpr, 0, Math.PI * 2);
        ctx.fill();
      }
      const dest = view.destination();
      if (dest) {
        const [px, py] = at(dest.x, dest.y);
        ctx.strokeStyle = '#3cc9b0';
        ctx.lineWidth = 1.5 * dpr;
        ctx.strokeRect(px - 3 * dpr, py - 3 * dpr, 6 * dpr, 6 * dpr);
      }
      const [mx, my] = view.position();
      const [px, py] = at(mx, my);
      ctx.beginPath();
      ctx.arc(px, py, 3.5 * dpr, 0, Math.PI * 2);
      ctx.fillStyle = '#ffb84d';
      ctx.fill();
      ctx.strokeStyle = '#1a1526';
      ctx.lineWidth = 1.5 * dpr;
      ctx.stroke();
      const counts = appStore.get().areaCounts;
      view.areas().forEach((area, index) => {
        const count = counts[index] ?? 0;
        if (count <= 0 || area.y + area.h <= top || area.y >= end) return;
        const [cx, cy] = at((area.x + area.w / 2) * CELL, (area.y + area.h / 2) * CELL);
        ctx.beginPath();
        ctx.arc(cx, cy, 7 * dpr, 0, Math.PI * 2);
        ctx.fillStyle = '#1a1526';
        ctx.fill();
        ctx.fillStyle = '#ffe9a8';
        ctx.font = `bold ${10 * dpr}px sans-serif`;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        ctx.fillText(badgeText(count), cx, cy + 0.5 * dpr);
      });
    };
    // The first drawing paints the map's picture: in a task of its own, so
    // that it never delays what the office is doing as it becomes ready.
    const first = window.setTimeout(draw, 0);
    const timer = window.setInterval(draw, REDRAW_MS);
    return () => {
      window.clearTimeout(first);
      window.clearInterval(timer);
    };
  }, []);

  const walk = (ev: ReactPointerEvent<HTMLCanvasElement>) => {
    const view = currentView();
    const c = canvas.current;
    if (!view || !c) return;
    const r = c.getBoundingClientRect();
    const [top, end] = view.floorRows();
    const [col, row] = minimapCell(ev.clientX - r.left, ev.clientY - r.top, r.width, r.height, view.mapSize()[0], top, end);
    view.goToCell(col, row);
  };

  const parentRect = () => box.current?.parentElement?.getBoundingClientRect();
  const startDrag = (ev: ReactPointerEvent<HTMLButtonElement>) => {
    const r = box.current?.getBoundingClientRect();
    if (!r) return;
    ev.currentTarget.setPointerCapture(ev.pointerId);
    drag.current = { dx: ev.clientX - r.left, dy: ev.clientY - r.top };
  };
  const moveDrag = (ev: ReactPointerEvent<HTMLButtonElement>) => {
    const d = drag.current;
    const parent = parentRect();
    const r = box.current?.getBoundingClientRect();
    if (!d || !parent || !r) return;
    setPosition(
      clampMinimap(ev.clientX - parent.left - d.dx, ev.clientY - parent.top - d.dy, r.width, r.height, parent.width, parent.height),
    );
  };
  const endDrag = () => {
    if (!drag.current) return;
    drag.current = null;
    if (position) tryWriteText(LOCAL_KEYS.minimap, JSON.stringify(position));
  };

  return (
    <div ref={box} className="minimap" style={position ? { left: position.x, top: position.y, right: 'auto', bottom: 'auto' } : undefined}>
      <button
        type="button"
        className="minimap-handle"
        aria-label={translate('minimap.handle')}
        title={translate('minimap.handle')}
        onPointerDown={startDrag}
        onPointerMove={moveDrag}
        onPointerUp={endDrag}
        onDoubleClick={() => {
          setPosition(null);
          tryRemoveKey(LOCAL_KEYS.minimap);
        }}
      >
        ⋯
      </button>
      <canvas
        ref={canvas}
        className="minimap-canvas"
        aria-label={translate('minimap.label')}
        style={{ width: MINIMAP_WIDTH, height }}
        onPointerUp={walk}
      />
    </div>
  );
}
