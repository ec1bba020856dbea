// The activity icons on the review page: each file as the page gets it, at
// its drawn size and at the 13 pixels the people list shows it, on a light
// and on a dark ground.
import { ACTIVITY_ICONS } from '../icons/activities.mjs';
import { iconBytes } from '../icons/icons.mjs';

export function iconsSection() {
  return {
    id: 'activity-icons',
    title: 'Activity icons',
    summary: `${ACTIVITY_ICONS.length} icons, drawn at 48 x 48, shown at 48 and at 13 pixels as the people list draws them.`,
    figures: ACTIVITY_ICONS.map((icon) => ({
      file: `icon-${icon.file}`,
      caption: icon.file,
      bytes: iconBytes(icon),
      sizes: [48, 13],
    })),
  };
}
