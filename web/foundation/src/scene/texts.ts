// Texts of the office scene, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const sceneTexts = {
  'scene.failed': [
    'The office map cannot be drawn on this device. You can still use the people and rooms panes and the keyboard.',
    'Карту офиса нельзя нарисовать на этом устройстве. Списки людей и комнат и клавиатура по-прежнему работают.',
  ],
  'minimap.label': ['Office overview. Click to walk there', 'Обзор офиса. Нажмите, чтобы пойти туда'],
  'minimap.handle': ['Move the overview (double-click to put it back)', 'Переместить обзор (двойной щелчок вернёт на место)'],
  'debug.title': ['Scene statistics', 'Статистика сцены'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    scene: typeof sceneTexts;
  }
}
