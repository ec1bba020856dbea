import { describe, expect, it } from 'vitest';
import { blankEdges, mapFrom, openMap, setEdge } from '../testing/maps';
import { buildFineGrid, deriveSolid, parseWallEdges, wallEdgeBlocks } from './grid';

describe('deriveSolid', () => {
  it('turns walls into blocking cells: every character but "." blocks', () => {
    const map = mapFrom(['#. ', '.x.']);
    expect(deriveSolid(map)).toEqual(['101', '010']);
  });

  it('treats rows shorter than the map as void', () => {
    expect(deriveSolid({ ...mapFrom(['...', '...']), walls: ['..', '...'] })).toEqual(['001', '000']);
  });

  it("marks a desk's whole footprint and adds no box; a chair adds nothing", () => {
    const map = openMap(5, 3, {
      props: [
        { t: 'desk', model: 'desk', x: 1, y: 1 },
        { t: 'chair', model: 'office_chair', x: 1, y: 2 },
      ],
    });
    expect(deriveSolid(map)).toEqual(['00000', '01100', '00000']);
    expect(map.boxes).toEqual([]);
  });

  it("adds a sofa's back strip as a box and leaves its cells free", () => {
    const map = openMap(4, 2, { props: [{ t: 'couch', model: 'sofa_three', x: 0, y: 1 }] });
    expect(deriveSolid(map)).toEqual(['0000', '0000']);
    expect(map.boxes).toEqual([[0, 16, 48, 4]]);
  });

  it('blocks a desk shifted off the cell lines by its exact rectangle, not by cells', () => {
    const map = openMap(5, 2, { props: [{ t: 'desk', model: 'desk', x: 1, y: 0, dx: 8 }] });
    expect(deriveSolid(map)).toEqual(['00000', '00000']);
    expect(map.boxes).toEqual([[24, 0, 32, 16]]);
  });

  it('clips a footprint that reaches past the map edge', () => {
    const map = openMap(3, 1, { props: [{ t: 'desk', model: 'desk_large', x: 2, y: 0 }] });
    expect(deriveSolid(map)).toEqual(['001']);
  });

  it('adds the stairs rails to the boxes', () => {
    const map = openMap(6, 6, { props: [{ t: 'stairs', x: 2, y: 2 }] });
    deriveSolid(map);
    expect(map.boxes).toEqual([
      [28, 32, 4, 32],
      [64, 32, 4, 32],
      [32, 28, 32, 4],
    ]);
  });
});

describe('buildFineGrid', () => {
  const filled = (w: number, h: number, boxes: [number, number, number, number][]): string[] => {
    const g = buildFineGrid(w, h, new Uint8Array(w * h), boxes);
    const rows: string[] = [];
    for (let r = 0; r < g.rows; r++) {
      let s = '';
      for (let c = 0; c < g.cols; c++) s += g.cells[r * g.cols + c] === 1 ? '#' : '.';
      rows.push(s);
    }
    return rows;
  };

  it('fills the four-by-four fine cells of a blocking cell', () => {
    const g = buildFineGrid(2, 1, Uint8Array.from([0, 1]), []);
    expect(g.cols).toBe(8);
    expect(g.rows).toBe(4);
    for (let r = 0; r < 4; r++) expect([...g.cells.slice(r * 8, r * 8 + 8)]).toEqual([0, 0, 0, 0, 1, 1, 1, 1]);
  });

  it.each<[string, [number, number, number, number], string[]]>([
    ['a box on the fine lines', [4, 4, 8, 4], ['....', '.##.', '....', '....']],
    ['a box between lines covers every fine cell it touches', [5, 6, 3, 1], ['....', '.#..', '....', '....']],
    ['a box crossing into the next fine cell', [5, 6, 4, 3], ['....', '.##.', '.##.', '....']],
    ['a box partly outside is clipped', [-6, 12, 10, 20], ['....', '....', '....', '#...']],
  ])('%s', (_name, box, rows) => {
    expect(filled(1, 1, [box])).toEqual(rows);
  });
});

describe('wallEdgeBlocks', () => {
  // One vertical segment on the left edge of cell (1, 0), i.e. the line x = 16 over rows 0..16.
  const edges = blankEdges(3, 2);
  setEdge(edges, 'v', 1, 0);
  // One horizontal segment on the top edge of cell (1, 1), i.e. the line y = 16 over columns 16..32.
  setEdge(edges, 'h', 1, 1);
  const grid = parseWallEdges(3, 2, edges);

  it.each([
    ['a body across the vertical segment', 16, 8, true],
    ['a body flush left of it', 11, 8, false],
    ['a body flush right of it', 21, 8, false],
    ['a body across the line below the segment', 16, 24, false],
    ["a body just reaching the segment's row from below", 12, 18.5, true],
    ['a body across the horizontal segment', 24, 16, true],
    ['a body flush above it', 24, 13, false],
    ['a body across the same line beside the segment', 40, 16, false],
  ])('%s', (_name, x, y, blocked) => {
    expect(wallEdgeBlocks(grid, x, y, 5, 3)).toBe(blocked);
  });

  it('never blocks on a map without thin walls', () => {
    expect(wallEdgeBlocks(parseWallEdges(3, 2, undefined), 16, 16, 5, 3)).toBe(false);
  });
});
