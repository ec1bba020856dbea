// The page's features, one line each. The office session, the store, the
// office reset, the busy conditions and the text tables are assembled from
// this list (featureAssembly.ts); a new feature adds its folder, its
// feature.ts and a line here.
import { accountsFeature } from './accounts/feature';
import { activitiesFeature } from './activities/feature';
import { boardsFeature } from './boards/feature';
import { chatFeature } from './chat/feature';
import { conversationsFeature } from './conversations/feature';
import { desktopFeature } from './desktop/feature';
import { diagnosticsFeature } from './diagnostics/feature';
import { doorsFeature } from './doors/feature';
import { invitesFeature } from './invites/feature';
import { movementFeature } from './movement/feature';
import type { PageFeature } from './PageFeature';
import { peopleFeature } from './people/feature';
import { providersFeature } from './providers/feature';
import { roomsFeature } from './rooms/feature';
import { sceneFeature } from './scene/feature';
import { spacesFeature } from './spaces/feature';
import { visitFeature } from './visit/feature';
import { webUpdateFeature } from './webUpdate/feature';

export const PAGE_FEATURES = [
  visitFeature,
  movementFeature,
  peopleFeature,
  roomsFeature,
  doorsFeature,
  chatFeature,
  conversationsFeature,
  boardsFeature,
  activitiesFeature,
  accountsFeature,
  providersFeature,
  diagnosticsFeature,
  webUpdateFeature,
  spacesFeature,
  invitesFeature,
  desktopFeature,
  sceneFeature,
] as const satisfies readonly PageFeature[];
