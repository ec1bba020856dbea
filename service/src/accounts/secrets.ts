// Random tokens and their stored form. Tokens carry 256 bits from the system
// generator, so one round of SHA-256 is enough to keep the database from
// holding anything usable.
import { createHash, randomBytes } from 'node:crypto';

export const newToken = (bytes = 32): string => randomBytes(bytes).toString('base64url');

export const tokenHash = (token: string): string => createHash('sha256').update(token, 'utf8').digest('base64url');

// The shape every token of ours has; anything else is refused before a look-up.
export const TOKEN_SHAPE = /^[A-Za-z0-9_-]{16,128}$/u;
