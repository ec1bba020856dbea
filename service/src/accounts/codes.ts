// Six-digit e-mail codes for registration and password reset: valid for
// three minutes, a new one at most every minute and five an hour per
// address, five wrong tries per code. Codes are stored salted and hashed.
import { createHash, randomBytes, randomInt, timingSafeEqual } from 'node:crypto';
import type { Database } from 'better-sqlite3';
import type { CodeSent } from '@zarn/contract';
import { fail, tooMany } from '../api/respond';
import { WindowLimiter } from '../api/rateLimit';
import type { Mailbox } from './mailbox';

export type CodePurpose = 'register' | 'reset';

export const CODE_TTL_MS = 180_000;
export const RESEND_MS = 60_000;
// A registration in progress outlives its code so that "send again" still
// knows the name and look that were typed.
export const PENDING_KEEP_MS = 3_600_000;
export const MAX_ATTEMPTS = 5;
export const SENDS_PER_HOUR = 5;
const HOUR_MS = 3_600_000;
// Across all addresses, so the service cannot be used to flood mailboxes.
export const LETTERS_PER_MINUTE = 30;

export interface PendingCode {
  readonly email: string;
  readonly purpose: CodePurpose;
  readonly sentAt: number;
  readonly expiresAt: number;
  readonly attempts: number;
  readonly userId: number | null;
  readonly name: string | null;
  readonly avatar: string | null;
}

interface PendingRow {
  email: string;
  purpose: CodePurpose;
  code_salt: Buffer;
  code_hash: Buffer;
  sent_at: number;
  expires_at: number;
  attempts: number;
  user_id: number | null;
  name: string | null;
  avatar: string | null;
}

export interface PendingDetails {
  readonly userId: number | null;
  readonly name: string | null;
  readonly avatar: string | null;
}

export interface LetterText {
  readonly subject: string;
  readonly text: string;
  // Left out of letters that must not carry the code (a reset for an address
  // without an account).
  readonly withCode: boolean;
}

const hashCode = (salt: Buffer, code: string): Buffer => createHash('sha256').update(salt).update(code, 'utf8').digest();

export const CODE_SHAPE = /^[0-9]{6}$/u;

export class EmailCodes {
  private readonly letters: WindowLimiter;

  constructor(
    private readonly db: Database,
    private readonly mailbox: Mailbox,
    private readonly now: () => number,
  ) {
    this.letters = new WindowLimiter(LETTERS_PER_MINUTE, 60_000, now);
  }

  pending(email: string, purpose: CodePurpose): PendingCode | null {
    const row = this.row(email, purpose);
    return row
      ? {
          email,
          purpose,
          sentAt: row.sent_at,
          expiresAt: row.expires_at,
          attempts: row.attempts,
          userId: row.user_id,
          name: row.name,
          avatar: row.avatar,
        }
      : null;
  }

  // Makes and mails a new code, replacing the address's earlier one; refuses
  // with 429 while the limits hold and 503 when the letter cannot go out.
  send(email: string, purpose: CodePurpose, details: PendingDetails, letter: (code: string) => LetterText): CodeSent {
    const now = this.now();
    this.db.prepare('DELETE FROM email_codes WHERE keep_until <= ?').run(now);
    this.db.prepare('DELETE FROM mail_sends WHERE sent_at <= ?').run(now - HOUR_MS);

    const earlier = this.row(email, purpose);
    if (earlier && earlier.sent_at + RESEND_MS > now) tooMany(earlier.sent_at + RESEND_MS - now);
    const sends = this.db.prepare('SELECT sent_at FROM mail_sends WHERE email = ? ORDER BY sent_at').pluck().all(email) as number[];
    if (sends.length >= SENDS_PER_HOUR) tooMany((sends[sends.length - SENDS_PER_HOUR] ?? now) + HOUR_MS - now);
    const wait = this.letters.wait('all');
    if (wait > 0) tooMany(wait);

    const code = String(randomInt(0, 1_000_000)).padStart(6, '0');
    const { subject, text, withCode } = letter(code);
    if (!this.mailbox.send({ to: email, subject, text, at: now, ...(withCode ? { code } : {}) })) fail(503, 'mail');
    this.letters.hit('all');

    const salt = randomBytes(16);
    this.db.transaction(() => {
      this.db.prepare('INSERT INTO mail_sends (email, sent_at) VALUES (?, ?)').run(email, now);
      this.db
        .prepare(
          `INSERT INTO email_codes (email, purpose, code_salt, code_hash, sent_at, expires_at, keep_until, attempts, user_id, name, avatar)
           VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)
           ON CONFLICT (email, purpose) DO UPDATE SET code_salt = excluded.code_salt, code_hash = excluded.code_hash,
             sent_at = excluded.sent_at, expires_at = excluded.expires_at, keep_until = excluded.keep_until, attempts = 0,
             user_id = excluded.user_id, name = excluded.name, avatar = excluded.avatar`,
        )
        .run(
          email,
          purpose,
          salt,
          hashCode(salt, code),
          now,
          now + CODE_TTL_MS,
          now + PENDING_KEEP_MS,
          details.userId,
          details.name,
          details.avatar,
        );
    })();
    return { resendIn: RESEND_MS / 1000, expiresIn: CODE_TTL_MS / 1000 };
  }

  // The pending record when `code` is its live code; otherwise refuses with
  // "expired", "attempts" (429) or "wrong", counting the wrong try.
  check(email: string, purpose: CodePurpose, code: string): PendingCode {
    const row = this.row(email, purpose);
    if (!row) return fail(400, 'expired');
    if (row.attempts >= MAX_ATTEMPTS) return fail(429, 'attempts');
    if (row.expires_at <= this.now()) return fail(400, 'expired');
    if (!CODE_SHAPE.test(code) || !timingSafeEqual(hashCode(row.code_salt, code), row.code_hash)) {
      this.db.prepare('UPDATE email_codes SET attempts = attempts + 1 WHERE email = ? AND purpose = ?').run(email, purpose);
      return fail(400, 'wrong');
    }
    return this.pending(email, purpose) as PendingCode;
  }

  // Uses up the code that `check` accepted; false when it is gone or was
  // replaced meanwhile (another request used it, or a new one was sent), so
  // one code admits one request only.
  consume(checked: PendingCode): boolean {
    return (
      this.db
        .prepare('DELETE FROM email_codes WHERE email = ? AND purpose = ? AND sent_at = ?')
        .run(checked.email, checked.purpose, checked.sentAt).changes === 1
    );
  }

  private row(email: string, purpose: CodePurpose): PendingRow | undefined {
    return this.db
      .prepare(
        'SELECT email, purpose, code_salt, code_hash, sent_at, expires_at, attempts, user_id, name, avatar FROM email_codes WHERE email = ? AND purpose = ? AND keep_until > ?',
      )
      .get(email, purpose, this.now()) as PendingRow | undefined;
  }
}
