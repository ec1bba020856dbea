// Boards: the in-world whiteboards, drawn together.
import { arrayOf, choose, finite, literal, object, optional, string, type Decoder, type Infer, type MessageOf } from './decode';
import { integer } from './fields';

// Board keys beyond any the service makes.
const MAX_BOARD_KEY = 128;

const boardStrokeFields = {
  /** Owner (person id). */
  o: integer,
  /** Stroke id, unique per owner. */
  i: integer,
  /** Kind of stroke. */
  k: string(),
  /** Colour. */
  c: string(),
  /** Line width. */
  w: finite(),
  /** Points, flat x, y pairs. */
  p: arrayOf(finite()),
  /** Text of a text stroke. */
  tx: optional(string()),
};

/** A stroke of an in-world whiteboard. */
export const boardStroke = object(boardStrokeFields);
export type BoardStroke = Infer<typeof boardStroke>;

// ---------------------------------------------------------------------------
// Page to service

export const boardCloseMessage = object({ t: literal('wb'), bk: string(MAX_BOARD_KEY), op: literal('close') });
export type BoardCloseMessage = Infer<typeof boardCloseMessage>;

export const boardsClientDecoders = { wb: boardCloseMessage };
export type BoardsClientMessage = MessageOf<typeof boardsClientDecoders>;

// ---------------------------------------------------------------------------
// Service to page

export const boardState = object({
  t: literal('wb'),
  op: literal('state'),
  bk: string(),
  w: finite(),
  h: finite(),
  s: arrayOf(boardStroke),
});
export type BoardState = Infer<typeof boardState>;

export const boardDraw = object({ t: literal('wb'), op: literal('draw'), bk: string(), ...boardStrokeFields });
export type BoardDraw = Infer<typeof boardDraw>;

export const boardDelete = object({ t: literal('wb'), op: literal('del'), bk: string(), o: integer, i: integer });
export type BoardDelete = Infer<typeof boardDelete>;

export const boardClear = object({ t: literal('wb'), op: literal('clear'), bk: string() });
export type BoardClear = Infer<typeof boardClear>;

export const boardClosed = object({ t: literal('wb'), op: literal('closed') });
export type BoardClosed = Infer<typeof boardClosed>;

export type BoardMessage = BoardState | BoardDraw | BoardDelete | BoardClear | BoardClosed;
export const boardMessage: Decoder<BoardMessage> = choose('op', {
  state: boardState,
  draw: boardDraw,
  del: boardDelete,
  clear: boardClear,
  closed: boardClosed,
});

export const boardsServerDecoders = { wb: boardMessage };
export type BoardsServerMessage = MessageOf<typeof boardsServerDecoders>;
