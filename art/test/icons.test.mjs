// The activity icons: the catalogue's file names in its order, each file a
// well-formed picture of the type its name says, and the shape rasteriser
// that their PNG and JPEG pixels come from.
import { describe, expect, it } from 'vitest';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { ACTIVITY_ICONS } from '../src/icons/activities.mjs';
import { iconBytes, writeIcons } from '../src/icons/icons.mjs';
import { encodeJpeg } from '../src/icons/jpeg.mjs';
import { rasterise, toSvg } from '../src/icons/shapes.mjs';

const CATALOGUE = [
  ['vscode', 'visualstudiocode.svg'],
  ['browser', 'browser.svg'],
  ['terminal', 'terminal.svg'],
  ['spotify', 'spotify.svg'],
  ['github-desktop', 'github-desktop.png'],
  ['figma', 'figma.svg'],
  ['slack', 'slack.svg'],
  ['discord', 'discord.svg'],
  ['notion', 'notion.svg'],
  ['obsidian', 'obsidian.svg'],
  ['zoom', 'zoom.svg'],
  ['teams', 'microsoftteams.svg'],
  ['chatgpt', 'chatgpt.svg'],
  ['claude', 'claude.svg'],
  ['steam', 'steam.svg'],
  ['cursor', 'cursor.svg'],
  ['telegram', 'telegram.svg'],
  ['blender', 'blender.svg'],
  ['photoshop', 'photoshop.svg'],
  ['word', 'word.svg'],
  ['excel', 'excel.svg'],
  ['obs-studio', 'obs-studio.png'],
  ['dota2', 'dota2.jpg'],
];

// The markers of a JPEG file up to its scan, with the frame's size.
function jpegStructure(bytes) {
  expect([bytes[0], bytes[1]]).toEqual([0xff, 0xd8]);
  expect([bytes[bytes.length - 2], bytes[bytes.length - 1]]).toEqual([0xff, 0xd9]);
  const markers = [];
  let frame = null;
  let at = 2;
  for (;;) {
    expect(bytes[at]).toBe(0xff);
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    markers.push(marker);
    if (marker === 0xc0) {
      frame = {
        precision: bytes[at + 4],
        height: bytes.readUInt16BE(at + 5),
        width: bytes.readUInt16BE(at + 7),
        components: bytes[at + 9],
      };
    }
    at += 2 + length;
    if (marker === 0xda) break;
  }
  // The entropy-coded data holds no marker: every 0xff is followed by a zero.
  for (let i = at; i < bytes.length - 2; i++) if (bytes[i] === 0xff) expect(bytes[i + 1]).toBe(0);
  return { markers, frame };
}

describe('activity icons', () => {
  it('are the catalogue, in its order, with its file names', () => {
    expect(ACTIVITY_ICONS.map((icon) => [icon.id, icon.file])).toEqual(CATALOGUE);
  });

  it.each(ACTIVITY_ICONS.map((icon) => [icon.file, icon]))('%s is a 48 x 48 picture of its type', (file, icon) => {
    const bytes = iconBytes(icon);
    const type = path.extname(file);
    if (type === '.svg') {
      const text = bytes.toString('utf8');
      expect(text).toMatch(/^<svg xmlns="http:\/\/www\.w3\.org\/2000\/svg" width="48" height="48" viewBox="0 0 48 48">\n/u);
      expect(text.trimEnd().endsWith('</svg>')).toBe(true);
      // Every element between is one closed shape element.
      const inner = text.trimEnd().split('\n').slice(1, -1);
      expect(inner.length).toBe(icon.shapes.length);
      for (const element of inner) expect(element).toMatch(/^<(rect|circle|polygon|polyline) [^<>]*\/>$/u);
    } else if (type === '.png') {
      const png = PNG.sync.read(bytes);
      expect([png.width, png.height]).toEqual([48, 48]);
      expect(Buffer.from(png.data).equals(Buffer.from(rasterise(icon.shapes)))).toBe(true);
    } else {
      expect(type).toBe('.jpg');
      const { markers, frame } = jpegStructure(bytes);
      expect(markers).toEqual([0xe0, 0xdb, 0xc0, 0xc4, 0xda]);
      expect(frame).toEqual({ precision: 8, height: 48, width: 48, components: 3 });
    }
  });

  it('are all written, and written the same way every time', () => {
    const dirs = [0, 1].map(() => fs.mkdtempSync(path.join(os.tmpdir(), 'icons-')));
    try {
      for (const dir of dirs) writeIcons(dir);
      expect(fs.readdirSync(dirs[0]).sort()).toEqual(CATALOGUE.map(([, file]) => file).sort());
      for (const [, file] of CATALOGUE) {
        expect(fs.readFileSync(path.join(dirs[1], file)).equals(fs.readFileSync(path.join(dirs[0], file)))).toBe(true);
      }
    } finally {
      for (const dir of dirs) fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  it('differ from each other', () => {
    const pictures = new Set(ACTIVITY_ICONS.map((icon) => Buffer.from(rasterise(icon.shapes)).toString('base64')));
    expect(pictures.size).toBe(ACTIVITY_ICONS.length);
  });
});

describe('shape rasteriser', () => {
  const covered = (shapes) => {
    const data = rasterise(shapes);
    let sum = 0;
    for (let i = 3; i < data.length; i += 4) sum += data[i] / 255;
    return sum;
  };
  const alphaAt = (shapes, x, y) => rasterise(shapes)[(y * 48 + x) * 4 + 3];

  it.each([
    ['a rect on whole pixels', [{ kind: 'rect', x: 4, y: 6, w: 10, h: 5, fill: '#ff0000' }], 50, 0.01],
    ['a circle', [{ kind: 'circle', cx: 24, cy: 24, r: 10, fill: '#ff0000' }], Math.PI * 100, 4],
    ['a ring', [{ kind: 'ring', cx: 24, cy: 24, r: 10, width: 2, fill: '#ff0000', stroke: '#ff0000' }], 2 * Math.PI * 10 * 2, 4],
    [
      'a line with round caps',
      [
        {
          kind: 'line',
          points: [
            [10, 24],
            [30, 24],
          ],
          width: 4,
          stroke: '#ff0000',
        },
      ],
      20 * 4 + Math.PI * 4,
      2,
    ],
    [
      'an even-odd polygon with a hole',
      [
        {
          kind: 'poly',
          points: [
            [8, 8],
            [40, 8],
            [40, 40],
            [8, 40],
            [8, 8],
            [16, 16],
            [16, 32],
            [32, 32],
            [32, 16],
            [16, 16],
          ],
          fill: '#ff0000',
        },
      ],
      32 * 32 - 16 * 16,
      2,
    ],
    ['rounded corners', [{ kind: 'rect', x: 0, y: 0, w: 40, h: 40, r: 10, fill: '#ff0000' }], 1600 - (400 - Math.PI * 100), 4],
  ])('%s covers its area', (_name, shapes, area, tolerance) => {
    expect(Math.abs(covered(shapes) - area)).toBeLessThanOrEqual(tolerance);
  });

  it('lays later shapes over earlier ones and leaves the rest clear', () => {
    const shapes = [
      { kind: 'rect', x: 0, y: 0, w: 20, h: 20, fill: '#ff0000' },
      { kind: 'rect', x: 10, y: 10, w: 20, h: 20, fill: '#0000ff' },
    ];
    const data = rasterise(shapes);
    const at = (x, y) => [...data.slice((y * 48 + x) * 4, (y * 48 + x) * 4 + 4)];
    expect(at(5, 5)).toEqual([255, 0, 0, 255]);
    expect(at(15, 15)).toEqual([0, 0, 255, 255]);
    expect(at(40, 40)).toEqual([0, 0, 0, 0]);
    expect(alphaAt([{ kind: 'rect', x: 0, y: 0, w: 1, h: 1, fill: '#ffffff' }], 1, 0)).toBe(0);
  });

  it('writes the same shapes into SVG with the same numbers', () => {
    const svg = toSvg([
      { kind: 'rect', x: 2, y: 2, w: 44, h: 44, r: 10, fill: '#123456' },
      {
        kind: 'line',
        points: [
          [1, 2],
          [3.14159, 4],
        ],
        width: 3,
        stroke: '#ffffff',
      },
    ]);
    expect(svg).toContain('<rect x="2" y="2" width="44" height="44" rx="10" fill="#123456"/>');
    expect(svg).toContain(
      '<polyline points="1,2 3.142,4" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
    );
  });
});

describe('JPEG writer', () => {
  it('writes a frame of the given size, the same bytes for the same pixels and other bytes for others', () => {
    const picture = (shift) => {
      const data = new Uint8Array(24 * 16 * 4);
      for (let i = 0; i < 24 * 16; i++) data.set([(i * 7 + shift) & 255, (i * 3) & 255, (i * 11) & 255, 255], i * 4);
      return data;
    };
    const a = encodeJpeg(picture(0), 24, 16);
    expect(jpegStructure(a).frame).toEqual({ precision: 8, height: 16, width: 24, components: 3 });
    expect(encodeJpeg(picture(0), 24, 16).equals(a)).toBe(true);
    expect(encodeJpeg(picture(50), 24, 16).equals(a)).toBe(false);
  });

  it('takes sizes that are not whole blocks', () => {
    const data = new Uint8Array(13 * 5 * 4).fill(200);
    expect(jpegStructure(encodeJpeg(data, 13, 5)).frame).toMatchObject({ width: 13, height: 5 });
  });
});
