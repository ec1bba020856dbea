// Physical whiteboards.
import type { PageFeature } from '../PageFeature';
import { boardsHandlers } from './handlers';
import { boardsSenders } from './senders';

export const boardsFeature = {
  name: 'boards',
  handlers: boardsHandlers,
  senders: boardsSenders,
  officeReset: () => ({ boardKey: '' }),
} satisfies PageFeature;
