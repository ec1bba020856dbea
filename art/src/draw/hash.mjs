// Fixed hashes, so every "random" choice is a pure function of its inputs.

// Cell hash: the same function the map painter uses for cell coordinates.
export function cellHash(x, y) {
  let n = (Math.imul(x, 374761393) + Math.imul(y, 668265263)) | 0;
  n = Math.imul(n ^ (n >>> 13), 1274126177);
  return (n ^ (n >>> 16)) >>> 0;
}

// A value in [0, 1) from integer coordinates and a salt.
export function noise(x, y, salt = 0) {
  return cellHash(x + Math.imul(salt, 7919), y - Math.imul(salt, 104729)) / 4294967296;
}

// FNV-1a of a string, for seeding per-model variation from its name.
export function nameHash(s) {
  let h = 0x811c9dc5;
  for (let i = 0; i < s.length; i++) {
    h ^= s.charCodeAt(i);
    h = Math.imul(h, 16777619);
  }
  return h >>> 0;
}
