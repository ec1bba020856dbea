// Timing helper for the world benchmarks: every figure is reported as a ratio
// against a baseline measured in the same run, on the same data.

/** Median time in ms of one call of `fn`, over `rounds` rounds of `reps` calls. */
export function time(fn, { reps = 20, rounds = 9 } = {}) {
  for (let i = 0; i < reps; i++) fn();
  const samples = [];
  for (let r = 0; r < rounds; r++) {
    const t0 = performance.now();
    for (let i = 0; i < reps; i++) fn();
    samples.push((performance.now() - t0) / reps);
  }
  samples.sort((a, b) => a - b);
  return samples[Math.floor(samples.length / 2)];
}

export function report(label, ms, baselineLabel, baselineMs, unit = 'ms') {
  const fmt = (v) => (v < 0.01 ? v.toExponential(2) : v.toFixed(3));
  console.log(`${label}: ${fmt(ms)} ${unit}, ${baselineLabel} ${fmt(baselineMs)} ${unit}, ratio ${(ms / baselineMs).toFixed(2)}`);
}

/** A small deterministic random generator (mulberry32), so every run measures the same map. */
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
