// The pictures of desktop activities shown on name tags, loaded once each
// from "/activity-icons/"; an unknown activity or a picture that fails to
// load shows none.

const FILES: Readonly<Record<string, string>> = {
  vscode: 'visualstudiocode.svg',
  browser: 'browser.svg',
  terminal: 'terminal.svg',
  spotify: 'spotify.svg',
  'github-desktop': 'github-desktop.png',
  figma: 'figma.svg',
  slack: 'slack.svg',
  discord: 'discord.svg',
  notion: 'notion.svg',
  obsidian: 'obsidian.svg',
  zoom: 'zoom.svg',
  teams: 'microsoftteams.svg',
  chatgpt: 'chatgpt.svg',
  claude: 'claude.svg',
  steam: 'steam.svg',
  cursor: 'cursor.svg',
  telegram: 'telegram.svg',
  blender: 'blender.svg',
  photoshop: 'photoshop.svg',
  word: 'word.svg',
  excel: 'excel.svg',
  'obs-studio': 'obs-studio.png',
  dota2: 'dota2.jpg',
};

export const activityIconFile = (app: string): string | null => (Object.hasOwn(FILES, app) ? (FILES[app] ?? null) : null);

export class ActivityIcons {
  private readonly images = new Map<string, HTMLImageElement | null>();

  constructor(
    private readonly origin: string,
    private readonly changed: () => void,
  ) {}

  /** The icon for an activity; null while it loads or when there is none. */
  icon(app: string | undefined): HTMLImageElement | null {
    if (app === undefined || app === '') return null;
    const file = activityIconFile(app);
    if (file === null) return null;
    if (this.images.has(file)) return this.images.get(file) ?? null;
    this.images.set(file, null);
    const image = new Image(48, 48);
    image.onload = () => {
      this.images.set(file, image);
      this.changed();
    };
    image.src = `${this.origin}/activity-icons/${file}`;
    return null;
  }

  destroy(): void {
    this.images.clear();
  }
}
