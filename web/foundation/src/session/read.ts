// Readers for fields of received messages: the service is trusted to keep
// the protocol, but a field that is missing or of the wrong type must not
// break the page, so each reader falls back to a neutral value.
import type { MapRecord } from '@zarn/world';
import type { WorldMove } from '../contract/protocol';

export function num(value: unknown, fallback = 0): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

export function int(value: unknown, fallback = 0): number {
  return typeof value === 'number' && Number.isSafeInteger(value) ? value : fallback;
}

export function text(value: unknown, fallback = ''): string {
  return typeof value === 'string' ? value : fallback;
}

export function isPoint(x: unknown, y: unknown): boolean {
  return typeof x === 'number' && Number.isFinite(x) && typeof y === 'number' && Number.isFinite(y);
}

// Non-negative integers (area indices, counts).
export function indices(value: unknown): number[] {
  return Array.isArray(value) ? value.filter((n): n is number => typeof n === 'number' && Number.isSafeInteger(n) && n >= 0) : [];
}

// Person ids: positive integers.
export function personIds(value: unknown): number[] {
  return Array.isArray(value) ? value.filter((n): n is number => typeof n === 'number' && Number.isSafeInteger(n) && n > 0) : [];
}

export function records(value: unknown): Record<string, unknown>[] {
  return Array.isArray(value) ? value.filter((entry): entry is Record<string, unknown> => typeof entry === 'object' && entry !== null && !Array.isArray(entry)) : [];
}

export function flag(value: unknown): boolean {
  return value === true;
}

export function step(value: unknown): -1 | 0 | 1 {
  return value === -1 || value === 1 ? value : 0;
}

export function facing(value: unknown): 0 | 1 | 2 | 3 {
  return value === 1 || value === 2 || value === 3 ? value : 0;
}

// Enough of a map record for the world to build its grids from.
export function mapOf(value: unknown): MapRecord | null {
  if (typeof value !== 'object' || value === null) return null;
  const map = value as Record<string, unknown>;
  const { w, h } = map;
  if (typeof w !== 'number' || typeof h !== 'number' || !Number.isSafeInteger(w) || !Number.isSafeInteger(h) || w <= 0 || h <= 0) return null;
  if (!Array.isArray(map['walls']) || !Array.isArray(map['props']) || !Array.isArray(map['areas'])) return null;
  return value as MapRecord;
}

// [id, x, y, flags] entries of "w".
export function moves(value: unknown): WorldMove[] {
  if (!Array.isArray(value)) return [];
  return value.filter(
    (entry): entry is WorldMove =>
      Array.isArray(entry) && entry.length >= 4 && entry.slice(0, 4).every((n) => typeof n === 'number' && Number.isFinite(n)),
  );
}

// The entry of `table` named by a received text, if there is one.
export function choice<V>(table: Readonly<Record<string, V>>, value: unknown): V | undefined {
  return typeof value === 'string' && Object.hasOwn(table, value) ? table[value] : undefined;
}
