// Texts of provider connections, calendar reminders and provider panels, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const providersTexts = {
  'provider.title': ['Connected accounts', 'Подключённые аккаунты'],
  'provider.guest': [
    'Sign in as an office member to connect a personal account.',
    'Войдите как участник офиса, чтобы подключить личный аккаунт.',
  ],
  'provider.loading': ['Loading your connections…', 'Загружаем подключения…'],
  'provider.loadFailed': ['Could not load your connections.', 'Не удалось загрузить подключения.'],
  'provider.retry': ['Retry', 'Повторить'],
  'provider.name.google': ['Google Calendar', 'Google Календарь'],
  'provider.name.spotify': ['Spotify', 'Spotify'],
  'provider.name.github': ['GitHub', 'GitHub'],
  'provider.unavailable': ['Not available on this server.', 'Недоступно на этом сервере.'],
  'provider.notConnected': ['Not connected', 'Не подключено'],
  'provider.connectedAs': ['Connected: {label}', 'Подключено: {label}'],
  'provider.connected': ['Connected', 'Подключено'],
  'provider.connect': ['Connect', 'Подключить'],
  'provider.openAuthorization': ['Open authorization page', 'Открыть страницу авторизации'],
  'provider.waiting': [
    'Waiting for you to allow access on the authorization page…',
    'Ждём, пока вы разрешите доступ на странице авторизации…',
  ],
  'provider.confirmTitle': ['Connect {name}', 'Подключить {name}'],
  'provider.confirmAccount': ['Account: {label}', 'Аккаунт: {label}'],
  'provider.confirm': ['Connect', 'Подключить'],
  'provider.cancel': ['Cancel', 'Отмена'],
  'provider.denied': ['Authorization was cancelled or expired.', 'Авторизация отменена или истекла.'],
  'provider.disconnect': ['Disconnect', 'Отключить'],
  'provider.disconnected': [
    "Disconnected from Zarn. You can remove the provider's authorization in your account settings.",
    'Отключено от Zarn. Разрешение можно отозвать в настройках аккаунта у сервиса.',
  ],
  'provider.failed': [
    'The request could not be completed. Check access and try again.',
    'Не удалось выполнить запрос. Проверьте доступ и попробуйте ещё раз.',
  ],
  'provider.reconnect': [
    'Authorization expired. Connect your account again to resume.',
    'Срок авторизации истёк. Подключите аккаунт снова, чтобы продолжить.',
  ],
  'provider.setting.before': ['Remind me five minutes before an event', 'Напоминать за пять минут до события'],
  'provider.setting.start': ['Remind me when an event starts', 'Напоминать в начале события'],
  'provider.setting.sound': ['Play a sound with reminders', 'Звук при напоминаниях'],
  'provider.setting.shareTrack': ['Show the track I am listening to on my profile', 'Показывать в профиле трек, который я слушаю'],
  'provider.setting.sharePulls': ['Show my open pull requests on my profile', 'Показывать в профиле мои открытые pull-запросы'],
  'provider.installApp': ['Install the GitHub app for your organization', 'Установить приложение GitHub для организации'],

  'provider.reminder.title': ['Google Calendar', 'Google Календарь'],
  'provider.reminder.soon': ['Google Calendar · starts in five minutes', 'Google Календарь · начнётся через пять минут'],
  'provider.reminder.now': ['Google Calendar · starting now', 'Google Календарь · начинается сейчас'],

  'provider.listening': ['Listening on Spotify', 'Слушает в Spotify'],
  'provider.track': ['{name} · {artists}', '{name} · {artists}'],
  'provider.pulls': ['Open pull requests', 'Открытые pull-запросы'],
  'provider.pull': ['#{number} {title}', '#{number} {title}'],
  'provider.pullSource': ['Pull request', 'Pull-запрос'],
  'provider.sourceUnavailable': ['Source unavailable or access was revoked.', 'Источник недоступен, или доступ был отозван.'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    providers: typeof providersTexts;
  }
}
