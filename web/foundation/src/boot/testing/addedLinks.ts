// The links the page's loader adds, kept out of the document so that a test
// decides when each one loads or fails. Call in `beforeEach`; the list is
// refilled from empty each time and `vi.restoreAllMocks` undoes the spy.
import { vi } from 'vitest';
import { forgetPreloads } from '../preload';

export function recordAddedLinks(): HTMLLinkElement[] {
  forgetPreloads();
  const added: HTMLLinkElement[] = [];
  vi.spyOn(document.head, 'appendChild').mockImplementation(<T extends Node>(node: T): T => {
    if (node instanceof HTMLLinkElement) added.push(node);
    return node;
  });
  return added;
}
