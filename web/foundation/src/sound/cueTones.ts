// Short synthesised notification cues: triangle notes 0.15 s apart, each
// rising to its loudness in 12 ms and fading out by 0.2 s.
export const CUES = {
  wave: [660, 880],
  dm: [988],
  knock: [294, 294],
} as const;

export type Cue = keyof typeof CUES;

let context: AudioContext | undefined;

export function audioContext(): AudioContext | undefined {
  if (context) return context;
  const Context = typeof window === 'undefined' ? undefined : window.AudioContext;
  if (typeof Context !== 'function') return undefined;
  context = new Context();
  return context;
}

export function peakGain(volume: number): number {
  return Math.max(0.0001, (0.12 * Math.min(100, volume)) / 100);
}

// A volume that is not a positive number plays nothing.
export function playCue(cue: Cue, volume: number, audio: AudioContext | undefined = audioContext()): boolean {
  if (!Number.isFinite(volume) || volume <= 0 || !audio) return false;
  if (audio.state === 'suspended') void audio.resume().catch(() => undefined);
  const start = audio.currentTime + 0.01;
  CUES[cue].forEach((frequency, index) => {
    const at = start + index * 0.15;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'triangle';
    oscillator.frequency.value = frequency;
    gain.gain.setValueAtTime(0.0001, at);
    gain.gain.exponentialRampToValueAtTime(peakGain(volume), at + 0.012);
    gain.gain.exponentialRampToValueAtTime(0.0001, at + 0.2);
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(at);
    oscillator.stop(at + 0.22);
  });
  return true;
}
