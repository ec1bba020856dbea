// The page's one log: a per-tab ring of technical events (numbers only, no
// conversation content) kept in session storage and uploaded in small
// batches to /api/diagnostics. Recording never throws and never blocks:
// storage and network failures are swallowed.
import { installHooks, type DiagnosticContext, type DiagnosticsPage, type InstallOptions } from './install';
import { TokenBucket } from '@zarn/contract';
import { cleanData, errorCode, isDiagnosticEvent, type DiagnosticData, type DiagnosticEvent, type DiagnosticRecord } from './records';

export const RING_SIZE = 128;
export const BATCH_SIZE = 16;
export const BUCKET_CAPACITY = 20;
export const BUCKET_REFILL_PER_SECOND = 2;
export const UPLOAD_TIMEOUT_MS = 5000;
export const FAILURE_BACKOFF_MS = 60_000;
export const MAX_AGE_MS = 24 * 60 * 60 * 1000;
export const MAX_FUTURE_MS = 60_000;

const ID_PATTERN = /^[0-9a-f]{24}$/u;

export interface DiagnosticsEnv {
  now(): number;
  // The session storage record: its parsed value (undefined when absent or
  // unreadable) and a write that may throw.
  read(): unknown;
  write(text: string): void;
  randomBytes(count: number): Uint8Array;
  fetch(url: string, init: RequestInit): Promise<Response>;
  sendBeacon(url: string, body: Blob): boolean;
  online(): boolean;
  // "index-<hash>.js", or "dev".
  build(): string;
  endpoint: string;
}

export interface DiagnosticsReport {
  readonly id: string;
  readonly build: string;
  readonly events: readonly DiagnosticRecord[];
}

function isSeq(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0;
}

function hex(bytes: Uint8Array): string {
  return [...bytes].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

export class DiagnosticsLog {
  private loaded = false;
  private idValue = '';
  private ack = 0;
  private seq = 0;
  private ring: DiagnosticRecord[] = [];
  private readonly bucket = new TokenBucket(BUCKET_CAPACITY, BUCKET_REFILL_PER_SECOND, () => this.env.now());
  private context: DiagnosticContext = () => ({});
  private allowed: () => boolean = () => false;
  private uploading = false;
  private blockedUntil = 0;
  private uninstall: (() => void) | undefined;

  constructor(private readonly env: DiagnosticsEnv) {}

  now = (): number => this.env.now();

  get id(): string {
    this.load();
    return this.idValue;
  }

  // The records kept now, oldest first.
  get events(): readonly DiagnosticRecord[] {
    this.load();
    return this.ring;
  }

  // Once, at page start; later calls keep the first installation. Returns
  // the function that removes the hooks.
  install(options: InstallOptions, page: DiagnosticsPage): () => void {
    this.uninstall ??= installHooks(this, options, page);
    return this.uninstall;
  }

  // Called by `install`; until then nothing is uploaded.
  configure(context: DiagnosticContext, allowed: () => boolean): void {
    this.context = context;
    this.allowed = allowed;
  }

  // Records one event with the page context merged under the given fields.
  // Returns false when the bucket had no token left.
  record(event: DiagnosticEvent, fields?: Readonly<Record<string, unknown>>): boolean {
    const now = this.env.now();
    if (!this.bucket.take()) return false;
    this.load();
    let context: Readonly<Record<string, unknown>> = {};
    try {
      context = this.context();
    } catch {
      // A context that cannot be read leaves only the given fields.
    }
    this.ring = this.prune(this.ring, now);
    this.seq += 1;
    this.ring.push({ event, at: now, seq: this.seq, data: cleanData(context, fields) });
    if (this.ring.length > RING_SIZE) this.ring = this.ring.slice(-RING_SIZE);
    this.persist();
    return true;
  }

  // An error event whose `code` comes from the error's name.
  recordError(event: DiagnosticEvent, error: unknown, fields?: Readonly<Record<string, unknown>>): boolean {
    return this.record(event, { ...fields, code: errorCode(error) });
  }

  report(): DiagnosticsReport {
    return { id: this.id, build: this.env.build(), events: [...this.events] };
  }

  // Saves the report as "zarn-diagnostics-<id>.json".
  download(doc: Document = document): void {
    const blob = new Blob([JSON.stringify(this.report(), null, 2)], { type: 'application/json' });
    const url = URL.createObjectURL(blob);
    const link = doc.createElement('a');
    link.href = url;
    link.download = `zarn-diagnostics-${this.id}.json`;
    link.style.display = 'none';
    doc.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => {
      URL.revokeObjectURL(url);
    }, 0);
  }

  // Uploads the next batch. As a beacon (the page is going away) the batch is
  // handed to the browser and `ack` stays, so it goes again next time.
  async flush(beacon = false): Promise<void> {
    this.load();
    const now = this.env.now();
    if (this.uploading || now < this.blockedUntil) return;
    let go = false;
    try {
      go = this.allowed() && this.env.online();
    } catch {
      go = false;
    }
    if (!go) return;
    const batch = this.ring.filter((record) => record.seq > this.ack).slice(0, BATCH_SIZE);
    const last = batch.at(-1);
    if (!last) return;
    const body = JSON.stringify({ id: this.idValue, build: this.env.build(), events: batch });
    if (beacon) {
      try {
        this.env.sendBeacon(this.env.endpoint, new Blob([body], { type: 'application/json' }));
      } catch {
        // The page is leaving; nothing else can be done.
      }
      return;
    }
    this.uploading = true;
    const controller = new AbortController();
    const timer = setTimeout(() => {
      controller.abort();
    }, UPLOAD_TIMEOUT_MS);
    try {
      const response = await this.env.fetch(this.env.endpoint, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body,
        credentials: 'same-origin',
        signal: controller.signal,
      });
      if (!response.ok) throw new Error(`diagnostics upload: status ${response.status}`);
      this.ack = Math.max(this.ack, last.seq);
      this.persist();
    } catch {
      this.blockedUntil = this.env.now() + FAILURE_BACKOFF_MS;
    } finally {
      clearTimeout(timer);
      this.uploading = false;
    }
  }

  // Restores the tab's record on first use: the id when well formed, the
  // records that are still valid, and `ack` when it fits the records.
  private load(): void {
    if (this.loaded) return;
    this.loaded = true;
    const stored = this.env.read();
    const record = typeof stored === 'object' && stored !== null ? (stored as Record<string, unknown>) : {};
    const id = record['id'];
    this.idValue = typeof id === 'string' && ID_PATTERN.test(id) ? id : hex(this.env.randomBytes(12));
    const events = Array.isArray(record['events']) ? (record['events'] as unknown[]) : [];
    let highest = 0;
    for (const entry of events) {
      const seq = typeof entry === 'object' && entry !== null ? (entry as { seq?: unknown }).seq : undefined;
      if (isSeq(seq)) highest = Math.max(highest, seq);
    }
    this.seq = highest;
    const ack = record['ack'];
    this.ack = typeof ack === 'number' && Number.isSafeInteger(ack) && ack >= 0 && ack <= highest ? ack : 0;
    this.ring = this.prune(events, this.env.now());
  }

  private prune(entries: readonly unknown[], now: number): DiagnosticRecord[] {
    const kept: DiagnosticRecord[] = [];
    for (const entry of entries) {
      if (typeof entry !== 'object' || entry === null) continue;
      const { event, at, seq, data } = entry as Record<string, unknown>;
      if (!isDiagnosticEvent(event) || !isSeq(seq)) continue;
      if (typeof at !== 'number' || !Number.isFinite(at) || at > now + MAX_FUTURE_MS || at <= now - MAX_AGE_MS) continue;
      const fields: DiagnosticData = typeof data === 'object' && data !== null ? cleanData(data as Record<string, unknown>) : {};
      kept.push({ event, at, seq, data: fields });
    }
    return kept.slice(-RING_SIZE);
  }

  private persist(): void {
    try {
      this.env.write(JSON.stringify({ id: this.idValue, ack: this.ack, events: this.ring }));
    } catch {
      // Session storage refused: the ring lives on in memory.
    }
  }
}
