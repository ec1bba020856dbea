// Countdowns kept as absolute end times (epoch ms): what is shown is always
// computed from the clock, so a tab that was hidden (and whose timers the
// browser slowed down) is right the moment it is seen again.
import { useCallback, useEffect, useState } from 'react';

export const TICK_MS = 1_000;

export function secondsLeft(end: number, now: number): number {
  return end <= now ? 0 : Math.ceil((end - now) / 1000);
}

// m:ss
export function minutesAndSeconds(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

// The current time for countdowns ending at `ends`: re-read every second
// while one of them is still ahead, whenever the page becomes visible again,
// and when `refresh` is called (a countdown was just started).
export function useCountdownClock(...ends: number[]): { readonly now: number; readonly refresh: () => void } {
  const [now, setNow] = useState(() => Date.now());
  const refresh = useCallback(() => {
    setNow(Date.now());
  }, []);
  const running = ends.some((end) => end > now);
  useEffect(() => {
    if (!running) return undefined;
    const update = () => {
      setNow(Date.now());
    };
    const timer = setInterval(update, TICK_MS);
    document.addEventListener('visibilitychange', update);
    return () => {
      clearInterval(timer);
      document.removeEventListener('visibilitychange', update);
    };
  }, [running]);
  return { now, refresh };
}
