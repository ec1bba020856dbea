// Props painted by code rather than from a sheet: the gate to another space,
// stairs between storeys and the stage of a spotlight. (X, Y, W, H) is the
// footprint in world pixels.
import type { Context2D } from './canvas';

export type StairsDirection = 'up' | 'down';

/** Edge, tread and riser colours of each stairs style. */
const STAIRS_STYLES: Readonly<Record<string, readonly [string, string, string]>> = {
  sand: ['#8c6e44', '#ead6ad', '#c6a878'],
  sage: ['#55705a', '#cadcc4', '#93ad90'],
  clay: ['#84493a', '#e6baa6', '#bb7f6a'],
  blue: ['#435d7e', '#c2d5e8', '#88a3c3'],
};

export function stairsColours(style: string | undefined): readonly [string, string, string] {
  return (style !== undefined ? STAIRS_STYLES[style] : undefined) ?? (STAIRS_STYLES.sand as readonly [string, string, string]);
}

export function drawGate(ctx: Context2D, X: number, Y: number, W: number, H: number): void {
  const cx = X + W / 2;
  const bottom = Y + H - 2;
  const half = W / 2 - 2;
  const rise = Math.max(26, H + 18);
  const top = bottom - rise;
  // Soft glow on the floor in front of the doorway.
  const glow = ctx.createRadialGradient(cx, bottom + 1, 1, cx, bottom + 1, half + 6);
  glow.addColorStop(0, 'rgba(176,140,255,0.55)');
  glow.addColorStop(1, 'rgba(176,140,255,0)');
  ctx.fillStyle = glow;
  ctx.beginPath();
  ctx.ellipse(cx, bottom + 1, half + 6, 5, 0, 0, Math.PI * 2);
  ctx.fill();
  const arch = (inset: number): void => {
    ctx.beginPath();
    ctx.moveTo(cx - half + inset, bottom);
    ctx.lineTo(cx - half + inset, top + half);
    ctx.arc(cx, top + half, half - inset, Math.PI, 0);
    ctx.lineTo(cx + half - inset, bottom);
    ctx.closePath();
  };
  ctx.fillStyle = '#2a2140';
  arch(0);
  ctx.fill();
  ctx.fillStyle = '#9a6b42';
  arch(1.5);
  ctx.fill();
  const fill = ctx.createLinearGradient(0, top + 3, 0, bottom);
  fill.addColorStop(0, '#7a4fd0');
  fill.addColorStop(0.65, '#c9b2ff');
  fill.addColorStop(1, '#ffffff');
  ctx.fillStyle = fill;
  arch(3.5);
  ctx.fill();
  ctx.fillStyle = '#ffffff';
  const sparkles: readonly [number, number][] = [
    [-0.45, 0.35],
    [0.3, 0.2],
    [0.1, 0.55],
    [-0.2, 0.75],
    [0.5, 0.7],
  ];
  for (const [u, v] of sparkles) ctx.fillRect(Math.round(cx + u * (half - 4)), Math.round(top + 4 + v * (rise - 8)), 1, 1);
}

export function drawStairs(
  ctx: Context2D,
  X: number,
  Y: number,
  W: number,
  H: number,
  style: string | undefined,
  direction: StairsDirection,
): void {
  const [edge, tread, riser] = stairsColours(style);
  const steps = Math.max(3, Math.round(H / 6));
  const depth = H / steps;
  if (direction === 'down') {
    // A well in the floor: the far steps sink into shadow.
    ctx.fillStyle = edge;
    ctx.fillRect(X, Y, W, H);
    for (let i = 0; i < steps; i++) {
      const y = Y + i * depth;
      const inset = 1.5 + ((steps - 1 - i) / steps) * 2.5;
      ctx.globalAlpha = 0.4 + (0.6 * (i + 1)) / steps;
      ctx.fillStyle = tread;
      ctx.fillRect(X + inset, y + 0.5, W - 2 * inset, depth - 1.5);
      ctx.fillStyle = riser;
      ctx.fillRect(X + inset, y + depth - 1, W - 2 * inset, 1);
    }
    ctx.globalAlpha = 1;
    ctx.fillStyle = 'rgba(20,16,30,0.35)';
    ctx.fillRect(X + 1, Y + 1, W - 2, depth);
    ctx.strokeStyle = edge;
    ctx.lineWidth = 1;
    ctx.strokeRect(X + 0.5, Y + 0.5, W - 1, H - 1);
    return;
  }
  // A flight rising away from the viewer: each step further up stands higher,
  // the far ones drawn first so the near ones overlap them.
  const lift = 1.5;
  const topRise = (steps - 1) * lift;
  ctx.fillStyle = edge;
  ctx.fillRect(X, Y - topRise, 2, H + topRise);
  ctx.fillRect(X + W - 2, Y - topRise, 2, H + topRise);
  for (let i = 0; i < steps; i++) {
    const k = steps - 1 - i;
    const y = Y + i * depth - k * lift;
    ctx.fillStyle = riser;
    ctx.fillRect(X + 2, y + depth - 2, W - 4, 2 + lift);
    ctx.fillStyle = tread;
    ctx.fillRect(X + 2, y, W - 4, depth - 2);
    ctx.fillStyle = 'rgba(255,255,255,0.35)';
    ctx.fillRect(X + 2, y, W - 4, 0.5);
  }
}

export function drawStage(ctx: Context2D, X: number, Y: number, W: number, H: number): void {
  const cx = X + W / 2;
  const cy = Y + H / 2 + 2;
  const rx = W / 2;
  const ry = H / 2 - 2;
  ctx.fillStyle = '#6b4f2a';
  ctx.beginPath();
  ctx.ellipse(cx, cy + 2, rx, ry, 0, 0, Math.PI * 2);
  ctx.fill();
  const top = ctx.createRadialGradient(cx - rx * 0.3, cy - ry * 0.4, 1, cx, cy, rx);
  top.addColorStop(0, '#ffe9a8');
  top.addColorStop(1, '#e7b45a');
  ctx.fillStyle = top;
  ctx.beginPath();
  ctx.ellipse(cx, cy, rx - 0.5, ry - 0.5, 0, 0, Math.PI * 2);
  ctx.fill();
  // Microphone stand.
  ctx.fillStyle = '#2b2733';
  ctx.fillRect(cx - 0.5, cy - 14, 1, 14);
  ctx.fillRect(cx - 3, cy - 0.5, 6, 1);
  ctx.fillStyle = '#4a4556';
  ctx.beginPath();
  ctx.arc(cx, cy - 15, 1.8, 0, Math.PI * 2);
  ctx.fill();
  // Speaker at the back right of the stage.
  const sx = X + W - 9;
  const sy = Y + 1;
  ctx.fillStyle = '#1f1c26';
  ctx.fillRect(sx, sy, 7, 10);
  ctx.fillStyle = '#5d586a';
  ctx.beginPath();
  ctx.arc(sx + 3.5, sy + 6.5, 2, 0, Math.PI * 2);
  ctx.fill();
  ctx.beginPath();
  ctx.arc(sx + 3.5, sy + 2.2, 1, 0, Math.PI * 2);
  ctx.fill();
}
