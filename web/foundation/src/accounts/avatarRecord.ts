// The avatar as the service stores it.
import type { AvatarRecord } from '@zarn/contract';
import type { Avatar } from '../store/records';

// The fields of the avatar that the service takes (it refuses others).
export function avatarRecord(avatar: Avatar): AvatarRecord {
  const record: { -readonly [K in keyof AvatarRecord]: AvatarRecord[K] } = {};
  for (const field of ['sk', 'hs', 'hc', 'sh', 'pa', 'os', 'pt'] as const) {
    const value = avatar[field];
    if (typeof value === 'number' && Number.isInteger(value)) record[field] = value;
  }
  if (typeof avatar.co === 'string' && avatar.co !== '') record.co = avatar.co;
  if (typeof avatar.cp === 'string' && avatar.cp !== '') record.cp = avatar.cp;
  if (Array.isArray(avatar.lk) && avatar.lk.every((value) => typeof value === 'number')) record.lk = avatar.lk;
  return record;
}
