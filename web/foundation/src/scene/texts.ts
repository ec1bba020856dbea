// Texts of the office scene, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const sceneTexts = {
  'scene.failed': [
    'The office map cannot be drawn on this device. You can still use the people and rooms panes and the keyboard.',
    'Карту офиса нельзя нарисовать на этом устройстве. Списки людей и комнат и клавиатура по-прежнему работают.',
  ],
  'minimap.label': ['Office overview. Click to walk there', 'Обзор офиса. Нажмите, чтобы пойти туда'],
  'minimap.handle': ['Move the overview (double-click to put it back)', 'Переместить обзор (двойной щелчок вернёт на место)'],
  'touch.up': ['Walk up', 'Идти вверх'],
  'touch.down': ['Walk down', 'Идти вниз'],
  'touch.left': ['Walk left', 'Идти влево'],
  'touch.right': ['Walk right', 'Идти вправо'],
  'touch.run': ['Run', 'Бежать'],
  'debug.title': ['Scene statistics', 'Статистика сцены'],
  'debug.fps': ['Frames per second', 'Кадров в секунду'],
  'debug.renders': ['Renders per second', 'Отрисовок в секунду'],
  'debug.frameMs': ['Frame time, ms', 'Время кадра, мс'],
  'debug.drawCalls': ['Draw calls', 'Вызовов отрисовки'],
  'debug.entities': ['Entities', 'Объектов'],
  'debug.visible': ['Drawn', 'Нарисовано'],
  'debug.culled': ['Culled', 'Отсечено'],
  'debug.worldMsgs': ['World updates per second', 'Обновлений мира в секунду'],
  'debug.profile': ['Profile', 'Профиль'],
  'debug.reason': ['Adaptation', 'Адаптация'],
  'debug.none': ['none', 'нет'],
  'debug.battery': ['battery', 'батарея'],
  'debug.load': ['load', 'нагрузка'],
  'debug.quality': ['quality', 'качество'],
  'debug.balance': ['balance', 'баланс'],
  'debug.economy': ['economy', 'экономия'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    scene: typeof sceneTexts;
  }
}
