// The activity icons: one per desktop application the office can show next
// to a person's name, in the activity catalogue's order, each with the file
// name the page asks for. They are our own plain glyphs of what the program
// is for (code, a globe, a note, a headset...), not the programs' logos. Each
// sits on a rounded tile of its own colour and is drawn in bold strokes, so it
// still reads when the page shrinks it from 48 to 13 pixels.
import { arcPoints } from './shapes.mjs';

const WHITE = '#ffffff';

const tile = (fill) => ({ kind: 'rect', x: 2, y: 2, w: 44, h: 44, r: 10, fill });
const rect = (x, y, w, h, fill, r = 0) => ({ kind: 'rect', x, y, w, h, r, fill });
const circle = (cx, cy, r, fill) => ({ kind: 'circle', cx, cy, r, fill });
const ring = (cx, cy, r, width, stroke) => ({ kind: 'ring', cx, cy, r, width, stroke });
const poly = (points, fill) => ({ kind: 'poly', points, fill });
const line = (points, width, stroke, closed = false) => ({ kind: 'line', points, width, stroke, closed });

export const ACTIVITY_ICONS = [
  {
    id: 'vscode',
    file: 'visualstudiocode.svg',
    // Angle brackets around a slash: source code.
    shapes: [
      tile('#2f6fd6'),
      line(
        [
          [18, 14],
          [9, 24],
          [18, 34],
        ],
        5,
        WHITE,
      ),
      line(
        [
          [30, 14],
          [39, 24],
          [30, 34],
        ],
        5,
        WHITE,
      ),
      line(
        [
          [27, 12],
          [21, 36],
        ],
        4,
        '#bfe0ff',
      ),
    ],
  },
  {
    id: 'browser',
    file: 'browser.svg',
    // A globe.
    shapes: [
      tile('#1f9e9a'),
      ring(24, 24, 14, 4, WHITE),
      line(arcPoints(24, 24, 6, 14), 3, WHITE, true),
      line(
        [
          [10, 24],
          [38, 24],
        ],
        3,
        WHITE,
      ),
    ],
  },
  {
    id: 'terminal',
    file: 'terminal.svg',
    // A prompt and a cursor.
    shapes: [
      tile('#23262e'),
      line(
        [
          [12, 16],
          [20, 24],
          [12, 32],
        ],
        5,
        '#7df08a',
      ),
      rect(23, 29, 14, 5, '#e8e8e8', 1),
    ],
  },
  {
    id: 'spotify',
    file: 'spotify.svg',
    // Two beamed notes: music.
    shapes: [
      tile('#1fa855'),
      circle(15, 34, 5.5, WHITE),
      circle(31, 30, 5.5, WHITE),
      rect(17, 13, 4, 21, WHITE),
      rect(33, 9, 4, 21, WHITE),
      poly(
        [
          [17, 13],
          [37, 9],
          [37, 15],
          [17, 19],
        ],
        WHITE,
      ),
    ],
  },
  {
    id: 'github-desktop',
    file: 'github-desktop.png',
    // A branch leaving a line of commits.
    shapes: [
      tile('#5b4f9e'),
      line(
        [
          [16, 16],
          [16, 32],
        ],
        4,
        WHITE,
      ),
      line(
        [
          [16, 29],
          [32, 21],
          [32, 18],
        ],
        4,
        WHITE,
      ),
      ring(16, 12, 4, 3.5, WHITE),
      ring(16, 36, 4, 3.5, WHITE),
      ring(32, 14, 4, 3.5, WHITE),
    ],
  },
  {
    id: 'figma',
    file: 'figma.svg',
    // A pen nib: vector drawing.
    shapes: [
      tile('#d9485f'),
      poly(
        [
          [24, 7],
          [37, 25],
          [29, 40],
          [19, 40],
          [11, 25],
        ],
        WHITE,
      ),
      line(
        [
          [24, 22],
          [24, 35],
        ],
        2.5,
        '#d9485f',
      ),
      circle(24, 22, 3.5, '#d9485f'),
    ],
  },
  {
    id: 'slack',
    file: 'slack.svg',
    // A speech bubble with a channel sign.
    shapes: [
      tile('#6b3a7d'),
      rect(8, 9, 32, 24, WHITE, 7),
      poly(
        [
          [14, 30],
          [14, 40],
          [24, 32],
        ],
        WHITE,
      ),
      line(
        [
          [21, 14],
          [19, 28],
        ],
        3,
        '#6b3a7d',
      ),
      line(
        [
          [29, 14],
          [27, 28],
        ],
        3,
        '#6b3a7d',
      ),
      line(
        [
          [15, 18.5],
          [33, 18.5],
        ],
        3,
        '#6b3a7d',
      ),
      line(
        [
          [14, 24],
          [32, 24],
        ],
        3,
        '#6b3a7d',
      ),
    ],
  },
  {
    id: 'discord',
    file: 'discord.svg',
    // A headset: voice chat.
    shapes: [
      tile('#4d5bd6'),
      line(arcPoints(24, 26, 13, 13, 180, 360, 24), 4.5, WHITE),
      rect(7, 24, 9, 13, WHITE, 3),
      rect(32, 24, 9, 13, WHITE, 3),
      line(
        [
          [37, 36],
          [32, 40],
          [26, 40],
        ],
        3,
        WHITE,
      ),
    ],
  },
  {
    id: 'notion',
    file: 'notion.svg',
    // A page of notes with a heading.
    shapes: [
      tile('#2d2d2d'),
      rect(5, 5, 38, 38, '#f7f5ef', 8),
      rect(12, 12, 24, 5, '#2d2d2d', 1),
      rect(12, 21, 18, 3, '#8a8a8a', 1),
      rect(12, 27, 24, 3, '#8a8a8a', 1),
      rect(12, 33, 14, 3, '#8a8a8a', 1),
    ],
  },
  {
    id: 'obsidian',
    file: 'obsidian.svg',
    // Linked notes: a small graph.
    shapes: [
      tile('#3d2a6b'),
      line(
        [
          [13, 33],
          [24, 12],
          [35, 31],
        ],
        3,
        '#b9a3f5',
        true,
      ),
      line(
        [
          [24, 12],
          [24, 25],
        ],
        3,
        '#b9a3f5',
      ),
      line(
        [
          [13, 33],
          [24, 25],
          [35, 31],
        ],
        3,
        '#b9a3f5',
      ),
      circle(24, 12, 5, WHITE),
      circle(13, 33, 5, WHITE),
      circle(35, 31, 5, WHITE),
      circle(24, 25, 3.5, WHITE),
    ],
  },
  {
    id: 'zoom',
    file: 'zoom.svg',
    // A video camera.
    shapes: [
      tile('#2a7be0'),
      rect(8, 15, 23, 18, WHITE, 4),
      poly(
        [
          [30, 22],
          [40, 16],
          [40, 32],
          [30, 26],
        ],
        WHITE,
      ),
    ],
  },
  {
    id: 'teams',
    file: 'microsoftteams.svg',
    // Two people: a team.
    shapes: [
      tile('#4b53a8'),
      circle(32, 15, 5, '#c5c9f5'),
      rect(25, 22, 15, 15, '#c5c9f5', 6),
      circle(19, 17, 6.5, WHITE),
      rect(9, 26, 20, 15, WHITE, 7),
    ],
  },
  {
    id: 'chatgpt',
    file: 'chatgpt.svg',
    // A chat bubble with an answer on its way.
    shapes: [
      tile('#1d6f5f'),
      rect(7, 10, 34, 23, WHITE, 9),
      poly(
        [
          [29, 31],
          [37, 40],
          [37, 30],
        ],
        WHITE,
      ),
      circle(16, 21.5, 3, '#1d6f5f'),
      circle(24, 21.5, 3, '#1d6f5f'),
      circle(32, 21.5, 3, '#1d6f5f'),
    ],
  },
  {
    id: 'claude',
    file: 'claude.svg',
    // A light bulb: an idea.
    shapes: [
      tile('#c8643b'),
      circle(24, 19, 11, WHITE),
      rect(18.5, 25, 11, 9, WHITE, 2),
      rect(18.5, 35, 11, 3, '#f3d9c9', 1.5),
      rect(20.5, 39.5, 7, 2.5, '#f3d9c9', 1.2),
      line(
        [
          [20, 19],
          [22.5, 23],
          [25.5, 16],
          [28, 20],
        ],
        2.2,
        '#c8643b',
      ),
    ],
  },
  {
    id: 'steam',
    file: 'steam.svg',
    // A game pad.
    shapes: [
      tile('#263a52'),
      rect(5, 14, 38, 21, WHITE, 10),
      rect(10.5, 22.5, 11, 4, '#263a52', 1),
      rect(14, 19, 4, 11, '#263a52', 1),
      circle(31, 21.5, 2.8, '#e0544d'),
      circle(36, 27, 2.8, '#3d8fd1'),
    ],
  },
  {
    id: 'cursor',
    file: 'cursor.svg',
    // A pointer arrow.
    shapes: [
      tile('#3b4252'),
      poly(
        [
          [14, 8],
          [14, 37],
          [21, 30.5],
          [26, 41],
          [31, 38.8],
          [26.2, 28.5],
          [35.5, 28.5],
        ],
        WHITE,
      ),
    ],
  },
  {
    id: 'telegram',
    file: 'telegram.svg',
    // An envelope: messages.
    shapes: [
      tile('#2c9fd9'),
      rect(7, 12, 34, 24, WHITE, 3),
      line(
        [
          [10, 15],
          [24, 26],
          [38, 15],
        ],
        3.2,
        '#2c9fd9',
      ),
    ],
  },
  {
    id: 'blender',
    file: 'blender.svg',
    // A cube: 3-D modelling.
    shapes: [
      tile('#d9771f'),
      poly(
        [
          [24, 8],
          [39, 16.5],
          [24, 25],
          [9, 16.5],
        ],
        '#ffe1bf',
      ),
      poly(
        [
          [9, 16.5],
          [24, 25],
          [24, 41],
          [9, 32.5],
        ],
        WHITE,
      ),
      poly(
        [
          [24, 25],
          [39, 16.5],
          [39, 32.5],
          [24, 41],
        ],
        '#f5c08e',
      ),
    ],
  },
  {
    id: 'photoshop',
    file: 'photoshop.svg',
    // A photograph: mountains under the sun.
    shapes: [
      tile('#1f3f73'),
      rect(7, 10, 34, 28, WHITE, 3),
      rect(10, 13, 28, 22, '#8fc1ff', 1),
      poly(
        [
          [10, 35],
          [20, 21],
          [27, 30],
          [31, 26],
          [38, 35],
        ],
        '#2f6e3c',
      ),
      circle(31, 18.5, 3.5, '#ffd54a'),
    ],
  },
  {
    id: 'word',
    file: 'word.svg',
    // A page of text.
    shapes: [
      tile('#2b5fb4'),
      rect(11, 6, 26, 36, WHITE, 3),
      rect(15, 12, 18, 3.5, '#2b5fb4', 1),
      rect(15, 18.5, 18, 3.5, '#2b5fb4', 1),
      rect(15, 25, 18, 3.5, '#2b5fb4', 1),
      rect(15, 31.5, 11, 3.5, '#2b5fb4', 1),
    ],
  },
  {
    id: 'excel',
    file: 'excel.svg',
    // A sheet of cells.
    shapes: [
      tile('#1f7a45'),
      rect(8, 9, 32, 30, WHITE, 3),
      rect(8, 9, 32, 8, '#bfe3cc', 3),
      rect(8, 14, 32, 3, '#bfe3cc'),
      rect(18.5, 9, 3, 30, '#1f7a45'),
      rect(28.5, 9, 3, 30, '#1f7a45'),
      rect(8, 17, 32, 3, '#1f7a45'),
      rect(8, 27, 32, 3, '#1f7a45'),
    ],
  },
  {
    id: 'obs-studio',
    file: 'obs-studio.png',
    // A record button.
    shapes: [tile('#2a2a33'), ring(24, 24, 14, 4, '#f2f2f2'), circle(24, 24, 7.5, '#e5484d')],
  },
  {
    id: 'dota2',
    file: 'dota2.jpg',
    // Crossed swords on a shield. A JPEG has no transparency, so the tile
    // fills the whole square.
    shapes: [
      rect(0, 0, 48, 48, '#7a1f1f'),
      rect(3, 3, 42, 42, '#a52a22', 8),
      poly(
        [
          [24, 7],
          [37, 12],
          [36, 27],
          [24, 41],
          [12, 27],
          [11, 12],
        ],
        '#e9e2d0',
      ),
      line(
        [
          [16, 15],
          [32, 31],
        ],
        5,
        '#7a1f1f',
      ),
      line(
        [
          [32, 15],
          [16, 31],
        ],
        5,
        '#7a1f1f',
      ),
    ],
  },
];
