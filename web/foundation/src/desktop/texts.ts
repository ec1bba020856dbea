// Texts of the desktop integration, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const desktopTexts = {
  'desktop.settings.title': ['Desktop app', 'Приложение для компьютера'],
  'desktop.settings.gpu': ['Hardware acceleration', 'Аппаратное ускорение'],
  'desktop.settings.restart': ['A restart is needed to apply this change.', 'Чтобы применить изменение, нужен перезапуск.'],
  'desktop.settings.updates': ['Download Windows app updates in the background', 'Скачивать обновления приложения для Windows в фоне'],
  'desktop.settings.checking': ['Checking for an update…', 'Проверяем обновления…'],
  'desktop.settings.pending': ['Version {version} is ready to install.', 'Версия {version} готова к установке.'],
  'desktop.settings.installIdle': ['Install when the office is idle', 'Установить, когда офис свободен'],
  'desktop.settings.installScheduled': [
    'Zarn will install the update when your call and current work are finished.',
    'Zarn установит обновление, когда закончатся звонок и текущая работа.',
  ],
  'desktop.settings.share': ['Show my active app', 'Показывать моё активное приложение'],
  'desktop.settings.apps': ['Apps that may be shown', 'Приложения, которые можно показывать'],
  'desktop.settings.autoCall': [
    'Open mini mode when I leave Zarn during a call',
    'Открывать мини-режим, когда я ухожу из Zarn во время звонка',
  ],
  'desktop.settings.autoDesk': [
    'Open mini mode when I leave Zarn at my desk',
    'Открывать мини-режим, когда я ухожу из Zarn за своим столом',
  ],
  'desktop.settings.version': ['Installed version', 'Установленная версия'],
  'desktop.settings.needsApp': ['This setting requires the Zarn app for Windows.', 'Для этой настройки нужно приложение Zarn для Windows.'],
  'desktop.settings.unsupported': [
    'This Windows client does not support this setting.',
    'Этот клиент для Windows не поддерживает эту настройку.',
  ],
  'desktop.settings.saveFailed': ['The setting could not be saved.', 'Не удалось сохранить настройку.'],
  'desktop.update.confirm': [
    'Install version {version}? When your call and current work are finished, Zarn will install the update and reopen.',
    'Установить версию {version}? Когда закончатся звонок и текущая работа, Zarn установит обновление и откроется снова.',
  ],
  'desktop.update.yes': ['Yes, update', 'Да, обновить'],
  'desktop.update.no': ['Not now', 'Не сейчас'],
  'desktop.update.applying': ['Installing the update…', 'Устанавливаем обновление…'],
  'desktop.mini.label': ['Mini view', 'Мини-окно'],
  'desktop.mini.back': ['Back to Zarn', 'Вернуться в Zarn'],
  'desktop.mini.mic': ['Microphone', 'Микрофон'],
  'desktop.mini.cam': ['Camera', 'Камера'],
  'desktop.mini.people': ['{count} in the office', 'В офисе: {count}'],
  'desktop.mini.open': ['Mini window', 'Мини-окно'],
  'desktop.activity': ['Using {app}', 'Сейчас в {app}'],
  'desktop.app.browser': ['Web browser', 'Браузер'],
  'desktop.app.terminal': ['Terminal', 'Терминал'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    desktop: typeof desktopTexts;
  }
}
