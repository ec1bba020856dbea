// /api/auth/*: registration with an e-mailed code, sign-in, password reset
// and sign-out.
import {
  type AvatarRecord,
  loginRequest,
  registerRequest,
  registerSelfRequest,
  resendRequest,
  resetConfirmRequest,
  resetRequest,
  type SignedIn,
  verifyRequest,
  codePoints,
} from '@zarn/contract';
import { readRequest } from '../api/body';
import { WindowLimiter } from '../api/rateLimit';
import { apiRoute, fail, tooMany } from '../api/respond';
import { callerOf, signIn, signOut } from '../accounts/caller';
import { EmailCodes, type LetterText } from '../accounts/codes';
import { hashPassword, verifyPassword } from '../accounts/passwords';
import { deleteUserSessions } from '../accounts/sessions';
import { createUser, findAccount, getUser, NAME_MAX } from '../accounts/users';
import { sendEmpty, sendJson } from '../http';
import type { RouteModule } from '../server';

// Wrong passwords per address before sign-in pauses.
export const LOGIN_FAILURES = 10;
export const LOGIN_WINDOW_MS = 15 * 60_000;

const registerLetter = (code: string): LetterText => ({
  subject: 'Your Zarn code',
  text: `Your code is ${code}. Enter it within 3 minutes to finish creating your Zarn account.`,
  withCode: true,
});

const resetLetter = (code: string): LetterText => ({
  subject: 'Your Zarn password reset code',
  text: `Your code is ${code}. Enter it within 3 minutes to choose a new password. If you did not ask for it, ignore this letter.`,
  withCode: true,
});

// Answering a reset for an unknown address exactly like a known one keeps
// the endpoint from telling who has an account; the letter says why.
const noAccountLetter = (): LetterText => ({
  subject: 'Zarn password reset',
  text: 'Someone asked to reset the password of a Zarn account for this address, but there is no account for it. If it was not you, ignore this letter.',
  withCode: false,
});

export const authRoutes: RouteModule = (router, context) => {
  const { db, now } = context;
  const codes = new EmailCodes(db, context.mailbox, now);
  const loginFailures = new WindowLimiter(LOGIN_FAILURES, LOGIN_WINDOW_MS, now);

  const sendReset = (email: string) => {
    const account = findAccount(db, email);
    return codes.send(email, 'reset', { userId: account?.id ?? null, name: null, avatar: null }, account ? resetLetter : noAccountLetter);
  };

  router.post(
    '/api/auth/register',
    apiRoute(async ({ req, res }) => {
      // A guest or quick-entry user registers itself: the name it has stays
      // unless a new one is given.
      const caller = callerOf(context, req);
      const self = caller && caller.user.kind !== 'account' ? caller.user : null;
      const { email, name = null, avatar } = await readRequest(req, self ? registerSelfRequest : registerRequest);
      if (findAccount(db, email)) fail(409, 'taken');
      const sent = codes.send(
        email,
        'register',
        { userId: self?.id ?? null, name, avatar: avatar ? JSON.stringify(avatar) : null },
        registerLetter,
      );
      sendJson(res, 200, sent);
    }),
  );

  router.post(
    '/api/auth/verify',
    apiRoute(async ({ req, res }) => {
      const { email, code, password } = await readRequest(req, verifyRequest);
      const pending = codes.check(email, 'register', code);
      const hash = await hashPassword(password);
      const caller = callerOf(context, req);
      const userId = db.transaction(() => {
        // Checked again here: another request may have won the address
        // while the hash was being computed.
        if (findAccount(db, email)) fail(409, 'taken');
        if (!codes.consume(pending)) fail(400, 'expired');
        const self = pending.userId !== null && caller?.user.id === pending.userId && caller.user.kind !== 'account';
        if (self) {
          db.prepare(
            "UPDATE users SET kind = 'account', email = ?, password = ?, name = coalesce(?, name), avatar = coalesce(?, avatar) WHERE id = ?",
          ).run(email, hash, pending.name, pending.avatar, pending.userId);
          return pending.userId;
        }
        const fallbackName =
          (pending.userId !== null ? getUser(db, pending.userId)?.name : undefined) ??
          codePoints(email.split('@')[0] ?? '')
            .slice(0, NAME_MAX)
            .join('');
        return createUser(
          db,
          {
            kind: 'account',
            email,
            password: hash,
            name: pending.name ?? fallbackName,
            avatar: pending.avatar !== null ? (JSON.parse(pending.avatar) as AvatarRecord) : {},
          },
          now(),
        );
      })();
      signIn(context, req, res, userId);
      sendJson(res, 200, { id: userId } satisfies SignedIn);
    }),
  );

  router.post(
    '/api/auth/login',
    apiRoute(async ({ req, res }) => {
      const { email, password } = await readRequest(req, loginRequest);
      const wait = loginFailures.wait(email);
      if (wait > 0) tooMany(wait);
      // Counted before the (slow) comparison, so that requests sent all at
      // once cannot each pass the check above; a success clears the count.
      loginFailures.hit(email);
      const account = findAccount(db, email);
      if (!(await verifyPassword(password, account?.password ?? null)) || !account) fail(401, 'login');
      loginFailures.clear(email);
      signIn(context, req, res, account.id);
      sendJson(res, 200, { id: account.id } satisfies SignedIn);
    }),
  );

  router.post(
    '/api/auth/reset',
    apiRoute(async ({ req, res }) => {
      const { email } = await readRequest(req, resetRequest);
      sendJson(res, 200, sendReset(email));
    }),
  );

  router.post(
    '/api/auth/reset/confirm',
    apiRoute(async ({ req, res }) => {
      const { email, code, password } = await readRequest(req, resetConfirmRequest);
      const pending = codes.check(email, 'reset', code);
      const hash = await hashPassword(password);
      const userId = pending.userId ?? fail(400, 'wrong');
      db.transaction(() => {
        // The code was checked before the hash was computed; a request that
        // used it meanwhile wins and this one is refused.
        if (!codes.consume(pending)) fail(400, 'expired');
        const changed = db
          .prepare("UPDATE users SET password = ? WHERE id = ? AND kind = 'account' AND email = ?")
          .run(hash, userId, email).changes;
        if (changed !== 1) fail(400, 'expired');
        // A new password ends every session the old one opened.
        deleteUserSessions(db, userId);
      })();
      loginFailures.clear(email);
      signIn(context, req, res, userId);
      sendJson(res, 200, { id: userId } satisfies SignedIn);
    }),
  );

  router.post(
    '/api/auth/resend',
    apiRoute(async ({ req, res }) => {
      const { email, purpose } = await readRequest(req, resendRequest);
      if (purpose === 'reset') {
        sendJson(res, 200, sendReset(email));
        return;
      }
      const pending = codes.pending(email, 'register') ?? fail(404, 'pending');
      if (findAccount(db, email)) fail(409, 'taken');
      sendJson(
        res,
        200,
        codes.send(email, 'register', { userId: pending.userId, name: pending.name, avatar: pending.avatar }, registerLetter),
      );
    }),
  );

  router.post(
    '/api/auth/logout',
    apiRoute(({ req, res }) => {
      signOut(context, req, res);
      sendEmpty(res, 204);
    }),
  );
};
