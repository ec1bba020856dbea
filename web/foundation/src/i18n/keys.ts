// The type of every text key of the page.
export type { MessageKey } from './messages/en';
