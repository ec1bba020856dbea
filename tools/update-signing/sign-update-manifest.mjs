#!/usr/bin/env node
// Writes the signed update manifest for an installer, as the host verifies
// it: {"version","size","sha256","signature"}, the signature an Ed25519
// signature over the signed update statement
//   <tag> LF <version> LF <size> LF <sha256> LF
//
//   node tools/update-signing/sign-update-manifest.mjs --key FILE --version V \
//        --installer FILE (--out FILE | --releases DIR) [--tag TAG]
//   node tools/update-signing/sign-update-manifest.mjs --new-key FILE
//
// --releases DIR lays the release out as the local service serves it
// (service --releases DIR): DIR/update/windows-x64.json and
// DIR/windows/<version>/Zarn-Setup-Windows-x64.exe.
//
// A key file holds the 32-byte Ed25519 seed as 64 hexadecimal digits.
// development-update-key.private beside this file is the DEVELOPMENT key: it
// is public, only test builds trust it, and it must never sign a release.
// --new-key writes a fresh private key (mode 0600) and prints its public
// half, the value of the build setting ZARN_UPDATE_PUBLIC_KEY.
import { createHash, createPrivateKey, createPublicKey, generateKeyPairSync, sign } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

export const STATEMENT_TAG = 'zarn-windows-x64-install-v1';
export const INSTALLER_NAME = 'Zarn-Setup-Windows-x64.exe';
export const MAX_INSTALLER_BYTES = 128 * 1024 * 1024;
const VERSION = /^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)$/u;
// PKCS#8 framing of a bare Ed25519 seed.
const PKCS8_PREFIX = Buffer.from('302e020100300506032b657004220420', 'hex');

export class SignError extends Error {}

export function readSeed(text) {
  const hex = text.trim();
  if (!/^[0-9a-fA-F]{64}$/u.test(hex)) throw new SignError('a key file holds 64 hexadecimal digits');
  return Buffer.from(hex, 'hex');
}

function privateKeyOf(seed) {
  return createPrivateKey({ key: Buffer.concat([PKCS8_PREFIX, seed]), format: 'der', type: 'pkcs8' });
}

export function publicKeyHex(seed) {
  return createPublicKey(privateKeyOf(seed)).export({ format: 'der', type: 'spki' }).subarray(-32).toString('hex');
}

export function statement(tag, version, size, sha256) {
  return `${tag}\n${version}\n${size}\n${sha256}\n`;
}

function versionFits(version) {
  const match = VERSION.exec(version);
  return match !== null && match.slice(1).every((part) => Number(part) <= 0xffffffff);
}

// The manifest text for `installer` (a Buffer).
export function signManifest({ seed, version, installer, tag = STATEMENT_TAG }) {
  if (!versionFits(version)) throw new SignError(`${JSON.stringify(version)} is not a version (three decimal parts)`);
  if (tag.length !== 27 || !/^[!-~]+$/u.test(tag)) throw new SignError('the statement tag is 27 printable ASCII characters');
  if (installer.length < 1 || installer.length > MAX_INSTALLER_BYTES) throw new SignError('the installer must be 1 byte to 128 MiB');
  const sha256 = createHash('sha256').update(installer).digest('hex');
  const signature = sign(null, Buffer.from(statement(tag, version, installer.length, sha256)), privateKeyOf(seed)).toString('hex');
  return JSON.stringify({ version, size: installer.length, sha256, signature });
}

function main(argv) {
  const { values } = parseArgs({
    args: argv,
    strict: true,
    options: {
      key: { type: 'string' },
      version: { type: 'string' },
      installer: { type: 'string' },
      out: { type: 'string' },
      releases: { type: 'string' },
      tag: { type: 'string' },
      'new-key': { type: 'string' },
    },
  });
  if (values['new-key'] !== undefined) {
    const { privateKey } = generateKeyPairSync('ed25519');
    const seed = privateKey.export({ format: 'der', type: 'pkcs8' }).subarray(-32);
    writeFileSync(values['new-key'], `${seed.toString('hex')}\n`, { mode: 0o600, flag: 'wx' });
    console.log(publicKeyHex(seed));
    return;
  }
  if (!values.key || !values.version || !values.installer || (values.out === undefined) === (values.releases === undefined)) {
    throw new SignError('usage: --key FILE --version V --installer FILE (--out FILE | --releases DIR) [--tag TAG]');
  }
  const installer = readFileSync(values.installer);
  const manifest = signManifest({
    seed: readSeed(readFileSync(values.key, 'utf8')),
    version: values.version,
    installer,
    tag: values.tag ?? STATEMENT_TAG,
  });
  if (values.out !== undefined) {
    writeFileSync(values.out, manifest);
    return;
  }
  const root = resolve(values.releases);
  const target = join(root, 'windows', values.version, INSTALLER_NAME);
  mkdirSync(dirname(target), { recursive: true });
  copyFileSync(values.installer, target);
  mkdirSync(join(root, 'update'), { recursive: true });
  writeFileSync(join(root, 'update', 'windows-x64.json'), manifest);
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  try {
    main(process.argv.slice(2));
  } catch (error) {
    console.error(`sign-update-manifest: ${error.message}`);
    process.exit(2);
  }
}
