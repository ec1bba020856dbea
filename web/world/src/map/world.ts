// One installed map with everything movement, the renderer and the service
// derive from it. Built once per "hello"/"map"; the record itself is not changed.
import { areaAtPoint, buildAreaIndex } from './areas';
import { doorRuns, type DoorRun } from './doors';
import { buildFineGrid, deriveSolidGrid, parseWallEdges, type EdgeGrid, type FineGrid } from './grid';
import { storeyOfRow, storeyRows } from './storeys';
import { MODEL_TABLES, type ModelTables } from './tables';
import { CELL, type MapRecord, type PixelRect } from './types';

export class WorldMap {
  readonly map: MapRecord;
  readonly tables: ModelTables;
  readonly w: number;
  readonly h: number;
  /** One byte per cell, 1 blocks. */
  readonly solid: Uint8Array;
  readonly boxes: readonly PixelRect[];
  readonly fine: FineGrid;
  readonly edges: EdgeGrid | null;
  readonly areaIndex: Int16Array;
  readonly doors: DoorRun[];

  constructor(map: MapRecord, tables: ModelTables = MODEL_TABLES) {
    this.map = map;
    this.tables = tables;
    this.w = Math.max(0, Math.trunc(map.w));
    this.h = Math.max(0, Math.trunc(map.h));
    const sized = { ...map, w: this.w, h: this.h };
    const { cells, boxes } = deriveSolidGrid(sized, tables);
    this.solid = cells;
    this.boxes = boxes;
    this.fine = buildFineGrid(this.w, this.h, cells, boxes);
    this.edges = parseWallEdges(this.w, this.h, map.wallEdges);
    this.areaIndex = buildAreaIndex(sized);
    this.doors = doorRuns(sized, this.edges);
  }

  /** Area index at a world point, -1 for none or outside the map. */
  areaAt(px: number, py: number): number {
    return areaAtPoint(this.areaIndex, this.w, this.h, px, py);
  }

  /** Area index of a cell, -1 for none or outside the map. */
  areaOfCell(cx: number, cy: number): number {
    if (cx < 0 || cy < 0 || cx >= this.w || cy >= this.h) return -1;
    return this.areaIndex[cy * this.w + cx] ?? -1;
  }

  /** Whether a fine (4-pixel) cell blocks; outside the map always does. */
  fineBlocked(col: number, row: number): boolean {
    const { cols, rows, cells } = this.fine;
    if (col < 0 || row < 0 || col >= cols || row >= rows) return true;
    return cells[row * cols + col] === 1;
  }

  storeyOfY(py: number): number {
    return storeyOfRow(this.map, Math.floor(py / CELL));
  }

  storeyRows(storey: number): [number, number] {
    return storeyRows({ floors: this.map.floors, h: this.h }, storey);
  }
}
