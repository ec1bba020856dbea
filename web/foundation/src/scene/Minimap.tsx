// The minimap: the whole shown storey small, everybody as dots, area
// counts as badges; a click walks there. In the stage, M shows or hides it
// and its handle drags it anywhere and remembers where; the mini view shows
// it as large as it has room for.
import { useEffect, useRef, useState, useSyncExternalStore, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import { translate } from '../i18n/locale';
import { focusedFieldIn } from '../idle/pageConditions';
import { pageInputBlocked } from '../session';
import { appStore, useStore } from '../store';
import { LOCAL_KEYS, readJson, tryRemoveKey, tryWriteText } from '../store/storage';
import { currentView, subscribeView } from './currentView';
import { badgeText, clampMinimap, fitMinimap, MINIMAP_WIDTH, minimapCell, minimapHeight, savedPosition } from './minimapGeometry';
import './scene.css';

const REDRAW_MS = 250;
const CELL = 16;
/** How far a press may move and still count as a click. */
const CLICK_SLOP_PX = 5;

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
  if (!useMapShown() || !on) return null;
  return <MinimapOverlay />;
}

/** The mini view's stage: the minimap filling it, or `fallback` while there is no map picture to show. */
export function MiniViewMinimap({ fallback }: { readonly fallback: ReactNode }) {
  if (!useMapShown()) return fallback;
  return (
    <div className="minimap-fill">
      <MinimapPicture fill />
    </div>
  );
}

// Without a renderer, or before the office is ready, there is no map picture to show.
function useMapShown(): boolean {
  const ready = useStore((state) => state.ready);
  const view = useSyncExternalStore(subscribeView, currentView);
  return ready && view?.drawing === true;
}

/**
 * The map picture with everybody on it, redrawn four times a second; a
 * click walks there. `fill`: as large as its parent allows, else the
 * overlay's fixed width. It may live in another window (the mini view's
 * popup), so it asks its own document and window for visibility, pixel
 * density and timers.
 */
function MinimapPicture({ fill = false }: { readonly fill?: boolean }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [size, setSize] = useState<{ width: number; height: number }>({ width: MINIMAP_WIDTH, height: 0 });
  const background = useRef<{ picture: HTMLCanvasElement; rows: string; canvas: HTMLCanvasElement } | null>(null);
  const press = useRef<{ x: number; y: number } | null>(null);

  useEffect(() => {
    const c = canvas.current;
    if (!c) return;
    const win = c.ownerDocument.defaultView ?? window;
    const draw = () => {
      const view = currentView();
      // Nothing to show before the office is ready; the map's picture (painted
      // on first use) then does not hold up the greeting.
      if (!view || c.ownerDocument.visibilityState !== 'visible' || !appStore.get().ready) return;
      const [mapW] = view.mapSize();
      const [top, end] = view.floorRows();
      const parent = c.parentElement;
      const { width, height: h } =
        fill && parent
          ? fitMinimap(parent.clientWidth, parent.clientHeight, mapW, end - top)
          : { width: MINIMAP_WIDTH, height: minimapHeight(mapW, end - top) };
      setSize((old) => (old.width === width && old.height === h ? old : { width, height: h }));
      const dpr = Math.min(win.devicePixelRatio || 1, 2);
      if (c.width !== Math.round(width * dpr) || c.height !== Math.round(h * dpr)) {
        c.width = Math.round(width * dpr);
        c.height = Math.round(h * dpr);
        background.current = null;
      }
      const ctx = c.getContext('2d');
      const picture = view.mapImage();
      if (!ctx || !picture || h === 0 || width === 0) return;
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
      const u = (width * dpr) / (mapW * CELL);
      // Dots and badges grow with a minimap larger than the overlay's, up to twice.
      const k = dpr * Math.min(2, Math.max(1, width / MINIMAP_WIDTH));
      const at = (x: number, y: number): [number, number] => [x * u, (y - top * CELL) * u];
      ctx.fillStyle = '#ffffff';
      for (const [x, y] of view.entityPositions().values()) {
        const [px, py] = at(x, y);
        ctx.beginPath();
        ctx.arc(px, py, 2 * k, 0, Math.PI * 2);
        ctx.fill();
      }
      const dest = view.destination();
      if (dest) {
        const [px, py] = at(dest.x, dest.y);
        ctx.strokeStyle = '#3cc9b0';
        ctx.lineWidth = 1.5 * k;
        ctx.strokeRect(px - 3 * k, py - 3 * k, 6 * k, 6 * k);
      }
      const [mx, my] = view.position();
      const [px, py] = at(mx, my);
      ctx.beginPath();
      ctx.arc(px, py, 3.5 * k, 0, Math.PI * 2);
      ctx.fillStyle = '#ffb84d';
      ctx.fill();
      ctx.strokeStyle = '#1a1526';
      ctx.lineWidth = 1.5 * k;
      ctx.stroke();
      const counts = appStore.get().areaCounts;
      view.areas().forEach((area, index) => {
        const count = counts[index] ?? 0;
        if (count <= 0 || area.y + area.h <= top || area.y >= end) return;
        const [cx, cy] = at((area.x + area.w / 2) * CELL, (area.y + area.h / 2) * CELL);
        ctx.beginPath();
        ctx.arc(cx, cy, 7 * k, 0, Math.PI * 2);
        ctx.fillStyle = '#1a1526';
        ctx.fill();
        ctx.fillStyle = '#ffe9a8';
        ctx.font = `bold ${10 * k}px sans-serif`;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        ctx.fillText(badgeText(count), cx, cy + 0.5 * k);
      });
    };
    // The first drawing paints the map's picture: in a task of its own, so
    // that it never delays what the office is doing as it becomes ready.
    const first = win.setTimeout(draw, 0);
    const timer = win.setInterval(draw, REDRAW_MS);
    return () => {
      win.clearTimeout(first);
      win.clearInterval(timer);
    };
  }, [fill]);

  // A press that moved (a drag of the mini window, say) walks nowhere.
  const walk = (ev: ReactPointerEvent<HTMLCanvasElement>) => {
    const start = press.current;
    press.current = null;
    const view = currentView();
    const c = canvas.current;
    if (!view || !c || !start || Math.hypot(ev.clientX - start.x, ev.clientY - start.y) > CLICK_SLOP_PX) return;
    const r = c.getBoundingClientRect();
    const [top, end] = view.floorRows();
    const [col, row] = minimapCell(ev.clientX - r.left, ev.clientY - r.top, r.width, r.height, view.mapSize()[0], top, end);
    view.goToCell(col, row);
  };

  return (
    <canvas
      ref={canvas}
      className="minimap-canvas"
      aria-label={translate('minimap.label')}
      style={{ width: size.width, height: size.height }}
      onPointerDown={(ev) => {
        press.current = { x: ev.clientX, y: ev.clientY };
      }}
      onPointerUp={walk}
    />
  );
}

/** The stage's minimap: dragged anywhere by its handle, where it stays. */
function MinimapOverlay() {
  const box = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState(() => savedPosition(readJson(LOCAL_KEYS.minimap)));
  const drag = useRef<{ dx: number; dy: number } | null>(null);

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
      <MinimapPicture />
    </div>
  );
}
