// Spaces: the list of one's spaces, creating one, joining one.
import type { Infer } from './decode';
import type { Role } from './fields';
import { body, text } from './rest';

export const SPACE_NAME_MAX = 40;

export interface SpaceRef {
  readonly slug: string;
  readonly name: string;
}

export interface SpaceListEntry {
  readonly slug: string;
  readonly name: string;
  readonly icon: string;
  readonly role: Role;
}

export interface SpacesResponse {
  readonly spaces: readonly SpaceListEntry[];
  readonly canCreate: boolean;
}

/** POST /api/spaces. */
export const createSpaceRequest = body({ space: text({ code: 'name', max: SPACE_NAME_MAX, trim: true }) });
export type CreateSpaceRequest = Infer<typeof createSpaceRequest>;

/** 403 `account` (needs an account), 403 `closed` with `error`, 409 `limit`, 400 `name`. */
export type CreateSpaceCode = 'account' | 'closed' | 'limit' | 'name';

export interface SpaceJoinResult {
  readonly slug: string;
  readonly name: string;
  readonly role: Role;
}
