// Physical whiteboards.
import type { BoardMessage } from '@zarn/contract';
import type { PageFeature } from '../PageFeature';
import { boardsHandlers } from './handlers';
import { boardsSenders } from './senders';

declare module '../session/features' {
  interface SessionFeatures {
    // "wb": the physical whiteboard model.
    board?(message: BoardMessage): void;
  }
}

declare module '../store/appState' {
  interface AppState {
    // The physical whiteboard open now ('' for none).
    readonly boardKey: string;
  }
}

export const boardsFeature = {
  name: 'boards',
  initialState: () => ({ boardKey: '' }),
  handlers: boardsHandlers,
  senders: boardsSenders,
  officeReset: () => ({ boardKey: '' }),
} satisfies PageFeature;
