// The foreground applications the page can show beside a name, in the
// order the settings list them; the host reports the same ids.
export interface ActivityEntry {
  readonly id: string;
  readonly label: string;
  readonly icon: string;
}

const entry = (id: string, label: string, file: string): ActivityEntry => ({ id, label, icon: `/activity-icons/${file}` });

export const ACTIVITY_CATALOGUE: readonly ActivityEntry[] = [
  entry('vscode', 'Visual Studio Code', 'visualstudiocode.svg'),
  entry('browser', 'Web browser', 'browser.svg'),
  entry('terminal', 'Terminal', 'terminal.svg'),
  entry('spotify', 'Spotify', 'spotify.svg'),
  entry('github-desktop', 'GitHub Desktop', 'github-desktop.png'),
  entry('figma', 'Figma', 'figma.svg'),
  entry('slack', 'Slack', 'slack.svg'),
  entry('discord', 'Discord', 'discord.svg'),
  entry('notion', 'Notion', 'notion.svg'),
  entry('obsidian', 'Obsidian', 'obsidian.svg'),
  entry('zoom', 'Zoom', 'zoom.svg'),
  entry('teams', 'Microsoft Teams', 'microsoftteams.svg'),
  entry('chatgpt', 'ChatGPT', 'chatgpt.svg'),
  entry('claude', 'Claude', 'claude.svg'),
  entry('steam', 'Steam', 'steam.svg'),
  entry('cursor', 'Cursor', 'cursor.svg'),
  entry('telegram', 'Telegram Desktop', 'telegram.svg'),
  entry('blender', 'Blender', 'blender.svg'),
  entry('photoshop', 'Adobe Photoshop', 'photoshop.svg'),
  entry('word', 'Microsoft Word', 'word.svg'),
  entry('excel', 'Microsoft Excel', 'excel.svg'),
  entry('obs-studio', 'OBS Studio', 'obs-studio.png'),
  entry('dota2', 'Dota 2', 'dota2.jpg'),
];

const BY_ID: ReadonlyMap<string, ActivityEntry> = new Map(ACTIVITY_CATALOGUE.map((e) => [e.id, e]));

export function activityEntry(id: string | undefined): ActivityEntry | undefined {
  return id === undefined ? undefined : BY_ID.get(id);
}

export function offeredCatalogue(size: number): readonly ActivityEntry[] {
  return ACTIVITY_CATALOGUE.slice(0, size);
}

// An icon that cannot be loaded leaves the label alone rather than a broken picture.
export function hideBrokenIcon(event: { readonly currentTarget: HTMLImageElement }): void {
  event.currentTarget.hidden = true;
}
