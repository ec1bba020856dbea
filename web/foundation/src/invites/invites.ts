// Invitation links: a one-use guest link any member can make, and the
// invitations administrators make with a role, a number of uses and a
// validity, all through POST /api/invites.
import { adminRequest } from '../api/request';
import type { Role } from '@zarn/contract';

export const GUEST_LINK = { role: 'guest', maxUses: 1, hours: 24 } as const;
export const MAX_USES = 1000;
export const MAX_HOURS = 2160;

export interface InviteRequest {
  readonly role: Role;
  readonly maxUses: number;
  readonly hours: number;
}

// The full link on the page's own origin, or null when it could not be made.
export async function createInviteLink(request: InviteRequest, origin: string = window.location.origin): Promise<string | null> {
  const answer = await adminRequest('POST', '/api/invites', request);
  const path = answer.body['path'];
  if (!answer.ok || typeof path !== 'string' || !path.startsWith('/')) return null;
  return origin + path;
}

// null: the page has no clipboard access.
export type Clipboard = Pick<globalThis.Clipboard, 'writeText'> | null;

export function pageClipboard(): Clipboard {
  // Absent on pages that are not a secure context.
  return typeof navigator !== 'undefined' && 'clipboard' in navigator ? navigator.clipboard : null;
}

// Whether the link reached the clipboard (no clipboard, no permission or an
// insecure page all count as no).
export async function copyText(text: string, clipboard: Clipboard = pageClipboard()): Promise<boolean> {
  if (!clipboard) return false;
  try {
    await clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}
