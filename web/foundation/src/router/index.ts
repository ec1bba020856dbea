// The page's space router and the X-Space fetch wrapper around it.
import { appStore } from '../store';
import { withSpaceHeader } from './fetchWrapper';
import { SpaceRouter } from './spaceRouter';

export const spaceRouter = new SpaceRouter(window, appStore);

export const currentSlug = spaceRouter.currentSlug;
export const setSpace = spaceRouter.setSpace;
export const switchSpace = spaceRouter.switchSpace;
export const loadSpaces = spaceRouter.loadSpaces;
export const socketQuery = spaceRouter.socketQuery;

let fetchWrapped = false;

export function installSpaceHeader(): void {
  if (fetchWrapped) return;
  fetchWrapped = true;
  window.fetch = withSpaceHeader(window.fetch.bind(window), currentSlug, () => window.location.origin);
}

export { isHubPath, isSlug, slugFromPath } from './slug';
