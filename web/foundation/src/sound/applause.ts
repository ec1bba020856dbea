// The applause of the applaud emote, synthesised: a second and a half of
// claps, each a short burst of band-passed noise, loudest in the middle.
import { audioContext, peakGain } from './cueTones';

const CLAPS = 16;
const SPAN_S = 1.5;
const CLAP_S = 0.06;

// A volume that is not a positive number plays nothing.
export function playApplause(volume: number, audio: AudioContext | undefined = audioContext()): boolean {
  if (!Number.isFinite(volume) || volume <= 0 || !audio) return false;
  if (audio.state === 'suspended') void audio.resume().catch(() => undefined);
  const length = Math.ceil(audio.sampleRate * CLAP_S);
  const noise = audio.createBuffer(1, length, audio.sampleRate);
  const samples = noise.getChannelData(0);
  // Noise that dies away within the clap.
  for (let i = 0; i < length; i++) samples[i] = (Math.random() * 2 - 1) * (1 - i / length) ** 3;
  const start = audio.currentTime + 0.01;
  for (let n = 0; n < CLAPS; n++) {
    const at = start + (n / CLAPS) * SPAN_S + Math.random() * 0.04;
    const swell = Math.sin((Math.PI * (n + 0.5)) / CLAPS);
    const source = audio.createBufferSource();
    source.buffer = noise;
    const band = audio.createBiquadFilter();
    band.type = 'bandpass';
    band.frequency.value = 1200 + Math.random() * 1200;
    const gain = audio.createGain();
    gain.gain.value = peakGain(volume) * 4 * swell;
    source.connect(band).connect(gain).connect(audio.destination);
    source.start(at);
  }
  return true;
}
