// Invitations to the office.
import type { PageFeature } from '../PageFeature';
import { invitesTexts } from './texts';

export const invitesFeature = {
  name: 'invites',
  texts: invitesTexts,
} satisfies PageFeature;
