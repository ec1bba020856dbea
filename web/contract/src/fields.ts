// Field decoders several features share.
import { arrayOf, finite, int, MAX_INT, oneOf, type Infer } from './decode';

/** A person id: a positive integer (0 means nobody where a field allows it). */
export const personId = int(1, MAX_INT);
/** A person id or 0 for nobody. */
export const personOrNobody = int(0, MAX_INT);
/** Sequence numbers and request counters. */
export const counter = int(0, MAX_INT);
/** Any integer a double holds exactly. */
export const integer = int();
/** World pixels. */
export const pixels = finite();
/** A cell of a map, within any map's size. */
export const cell = int(0, 100_000);
/** A position in the map's `areas` list. */
export const areaIndex = int(0, 65535);
export const areaIndices = arrayOf(int(0, MAX_INT));

// The page's limits are 500 characters of chat and 60 of a note; this
// bounds the raw text of a frame before the service applies those rules.
export const MAX_RAW_TEXT = 4000;

/** What a person may do in a space. */
export const role = oneOf(['member', 'admin', 'guest']);
export type Role = Infer<typeof role>;

/** 0 down, 1 left, 2 right, 3 up. */
export const facing = oneOf([0, 1, 2, 3]);
export type Facing = Infer<typeof facing>;
export const step = oneOf([-1, 0, 1]);
export type Step = Infer<typeof step>;
