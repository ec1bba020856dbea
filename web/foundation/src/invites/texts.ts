// Texts of invitations, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const invitesTexts = {
  'invite.guest': ['Invite to office', 'Пригласить в офис'],
  'invite.copied': ['Link copied', 'Ссылка скопирована'],
  'invite.copyFailed': [
    'Could not copy the link. Select it and copy it manually.',
    'Не удалось скопировать ссылку. Выделите её и скопируйте вручную.',
  ],
  'invite.failed': ['Could not make a guest link', 'Не удалось создать гостевую ссылку'],
  'invite.link': ['Invitation link', 'Ссылка-приглашение'],
  'invite.title': ['Invitations', 'Приглашения'],
  'invite.role': ['Role', 'Роль'],
  'invite.role.member': ['Member', 'Участник'],
  'invite.role.guest': ['Guest', 'Гость'],
  'invite.role.admin': ['Administrator', 'Администратор'],
  'invite.uses': ['Number of uses', 'Число использований'],
  'invite.hours': ['Valid for (hours)', 'Срок действия (часы)'],
  'invite.create': ['Create link', 'Создать ссылку'],
  'invite.createFailed': ['Could not create the invitation', 'Не удалось создать приглашение'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    invites: typeof invitesTexts;
  }
}
