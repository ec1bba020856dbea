import { createPublicKey, verify } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { publicKeyHex, readSeed, SignError, signManifest, statement, STATEMENT_TAG } from './sign-update-manifest.mjs';

const here = import.meta.dirname;
const devSeed = readSeed(readFileSync(join(here, 'development-update-key.private'), 'utf8'));
const devPublic = readFileSync(join(here, 'development-update-key.public'), 'utf8').trim();
const SPKI_PREFIX = Buffer.from('302a300506032b6570032100', 'hex');

describe('sign-update-manifest', () => {
  it('the development key files are one key pair', () => {
    expect(publicKeyHex(devSeed)).toBe(devPublic);
  });

  it('signs the statement of exactly the announced fields with the key', () => {
    const installer = Buffer.from('a test installer');
    const manifest = JSON.parse(signManifest({ seed: devSeed, version: '0.2.10', installer }));
    expect(Object.keys(manifest)).toEqual(['version', 'size', 'sha256', 'signature']);
    expect(manifest.size).toBe(installer.length);
    const key = createPublicKey({ key: Buffer.concat([SPKI_PREFIX, Buffer.from(devPublic, 'hex')]), format: 'der', type: 'spki' });
    const signed = (size) => Buffer.from(statement(STATEMENT_TAG, '0.2.10', size, manifest.sha256));
    expect(verify(null, signed(installer.length), key, Buffer.from(manifest.signature, 'hex'))).toBe(true);
    expect(verify(null, signed(installer.length + 1), key, Buffer.from(manifest.signature, 'hex'))).toBe(false);
  });

  it.each(['0.3', '01.0.0', '4294967296.0.0', 'v1.0.0'])('refuses the version %s', (version) => {
    expect(() => signManifest({ seed: devSeed, version, installer: Buffer.from('x') })).toThrow(SignError);
  });

  it('refuses an empty installer', () => {
    expect(() => signManifest({ seed: devSeed, version: '1.0.0', installer: Buffer.alloc(0) })).toThrow(SignError);
  });
});
