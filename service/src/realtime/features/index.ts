// The features of the office socket, in the order the hub runs their hooks
// (a tick walks everybody before rooms count who is where). A new feature
// is one file here and one line below.
import type { Feature } from '../feature';
import { chat } from './chat';
import { doors } from './doors';
import { movement } from './movement';
import { people } from './people';
import { rooms } from './rooms';
import { visit } from './visit';

export const FEATURES: readonly Feature[] = [visit, movement, people, rooms, doors, chat];
