// The account flows in Chromium against the local service in development
// mode: registering with the e-mailed code (read from /dev/mail), signing
// in and out, password reset, resend limits, guest invitations, quick
// entry, spaces and doors.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchChromium, watchPage } from './browser.mjs';
import { requireBundle, startService } from './service.mjs';

requireBundle();

// The office map is not drawn yet and the studio art is not served: those
// 404s are expected, and so are requests cut short by the page navigating
// away (signing out while a reload of /api/me is on its way); every other
// error is a fault.
const unexpected = (errors) =>
  errors.filter(
    (error) => (!/404/u.test(error) || !/Failed to load resource/u.test(error)) && !/^request failed: .* net::ERR_ABORTED$/u.test(error),
  );

// The cell of the door in the map a new space starts with, and its entry point.
const DEMO_DOOR = { x: 18, y: 30 };
const DEMO_SPAWN = { x: 19, y: 20 };

let counter = 0;
const newEmail = (label) => `${label}-${Date.now()}-${++counter}@example.test`;

describe('account flows in Chromium', () => {
  let browser;
  let service;
  let scriptDir;

  before(async () => {
    scriptDir = mkdtempSync(join(tmpdir(), 'zarn-page-e2e-accounts-'));
    // Test hooks: lets a test step on a door without a drawn map.
    const script = join(scriptDir, 'shell-script.js');
    writeFileSync(script, 'window.__ZARN_TEST_HOOKS__ = {};\n');
    [browser, service] = await Promise.all([launchChromium(), startService({ shellScript: script })]);
  });
  after(async () => {
    await browser?.close();
    assert.equal(await service?.stop(), 0, 'the service stops cleanly');
    rmSync(scriptDir, { recursive: true, force: true });
  });

  async function withContext(run, options = {}) {
    const context = await browser.newContext(options);
    try {
      await run(context);
    } finally {
      await context.close();
    }
  }

  async function mailCode(email) {
    const answer = await fetch(`${service.url}/dev/mail?to=${encodeURIComponent(email)}`);
    assert.equal(answer.status, 200);
    const { letters } = await answer.json();
    const code = letters[0]?.code;
    assert.match(code ?? '', /^[0-9]{6}$/u, `a code was mailed to ${email}`);
    return code;
  }

  const entry = (page) => page.locator('main.entry');
  const form = (page) => page.locator('form.sign-in-form');
  const field = (scope, name) => scope.getByLabel(name, { exact: true });

  async function openSignIn(page, path = '/s/default') {
    await page.goto(`${service.url}${path}${path.includes('?') ? '&' : '?'}lang=en`);
    await entry(page).waitFor();
    if ((await entry(page).getAttribute('data-mode')) === 'quick')
      await page.getByRole('button', { name: 'Sign in with an account' }).click();
    await form(page).waitFor();
  }

  async function typeCode(page, code) {
    await page.getByRole('textbox', { name: 'Digit 1 of 6' }).click();
    await page.keyboard.type(code);
  }

  // Connects Google Calendar from the settings through the simulated
  // provider page, checking the pending flow on the way; answers the
  // provider's row of the panel.
  async function connectGoogle(context, page, email) {
    await page.getByRole('navigation').getByRole('button', { name: 'Settings' }).click();
    const google = page.locator('section.provider-panel').locator('[data-provider="google"]');
    await google.getByText('Not connected').waitFor();
    await google.getByRole('button', { name: 'Connect' }).click();
    // The flow is kept once the service has answered the start request.
    const authorize = google.getByRole('link', { name: 'Open authorization page' });
    await authorize.waitFor();
    assert.ok(
      await page.evaluate(() =>
        Object.keys(sessionStorage).some((key) => key.startsWith('zarn:provider-flow:') && key.endsWith(':google')),
      ),
    );

    const [consent] = await Promise.all([context.waitForEvent('page'), authorize.click()]);
    await consent.getByRole('button', { name: 'Allow' }).click();
    await consent.getByText(/Authorization complete\./u).waitFor();
    await consent.close();

    await google.getByText('Connect Google Calendar').waitFor();
    await google.getByText(`Account: ${email}`).waitFor();
    await google.getByRole('button', { name: 'Connect' }).click();
    await google.getByText(`Connected: ${email}`).waitFor();
    assert.equal(await page.evaluate(() => Object.keys(sessionStorage).filter((key) => key.startsWith('zarn:provider-flow:')).length), 0);
    return google;
  }

  // Fills in the registration form and sends it; the page waits at the code step.
  async function startRegistration(page, { email, name, password = 'secret-pass-1' }) {
    await openSignIn(page);
    await page.getByRole('button', { name: 'Create an account' }).click();
    await field(form(page), 'Email').fill(email);
    await field(form(page), 'Your name').fill(name);
    await field(form(page), 'Password').fill(password);
    await field(form(page), 'Repeat the password').fill(password);
    await page.getByRole('button', { name: 'Register' }).click();
    await form(page).and(page.locator('[data-step="code"]')).waitFor();
  }

  // Registers through the entry screen and creates a first space; the page
  // ends in that space's office.
  async function registerAccount(page, { email, name, password = 'secret-pass-1', space }) {
    await startRegistration(page, { email, name, password });
    await typeCode(page, await mailCode(email));
    await entry(page).and(page.locator('[data-mode="space"]')).waitFor();
    assert.equal(await page.locator('h1').textContent(), 'Create your space');
    if (space) await createFirstSpace(page, space);
  }

  async function createFirstSpace(page, space) {
    await field(page.locator('form.create-space'), 'Space name').fill(space);
    await page.getByRole('button', { name: 'Create' }).click();
    await page.getByRole('navigation', { name: 'Navigation' }).waitFor();
    const slug = new URL(page.url()).pathname.replace(/^\/s\//u, '');
    assert.match(slug, /^[a-z0-9-]+$/u);
    return slug;
  }

  // Same-document moves (history API) have no load event to wait for.
  const atPath = (page, path) => page.waitForURL((url) => url.pathname === path, { waitUntil: 'commit' });

  async function openWorkspaceMenu(page) {
    await page.getByRole('button', { name: 'Spaces and workspace' }).click();
    return page.getByRole('menu', { name: 'Spaces and workspace' });
  }

  async function signOut(page) {
    await page.getByRole('navigation').getByRole('button', { name: 'Profile' }).click();
    await page.getByRole('dialog', { name: 'Your profile' }).getByRole('button', { name: 'Sign out' }).click();
    await page.waitForURL(`${service.url}/`);
    await entry(page).waitFor();
  }

  async function enterQuietly(page) {
    await page.getByRole('dialog', { name: 'Welcome to your office' }).getByRole('button', { name: 'Enter without devices' }).click();
    await page.getByRole('navigation', { name: 'Navigation' }).waitFor();
  }

  it('registers with the e-mailed code, signs out, is refused a wrong password, signs in, and resets the password', () =>
    withContext(async (context) => {
      const page = await context.newPage();
      const seen = watchPage(page);
      const email = newEmail('ann');
      await registerAccount(page, { email, name: 'Ann', password: 'first-pass-1' });
      const slug = await createFirstSpace(page, 'Ann Studio');
      await signOut(page);

      await openSignIn(page, '/');
      await field(form(page), 'Email').fill(email);
      await field(form(page), 'Password').fill('not-the-password');
      await page.getByRole('button', { name: 'Sign in', exact: true }).click();
      await form(page).getByRole('alert').filter({ hasText: 'Wrong email or password.' }).waitFor();

      await field(form(page), 'Password').fill('first-pass-1');
      await page.getByRole('button', { name: 'Sign in', exact: true }).click();
      await enterQuietly(page);
      assert.equal(new URL(page.url()).pathname, `/s/${slug}`);
      await signOut(page);

      await openSignIn(page, '/');
      await field(form(page), 'Email').fill(email);
      await page.getByRole('button', { name: 'Forgot your password?' }).click();
      await page.getByRole('button', { name: 'Send the code' }).click();
      await form(page).and(page.locator('[data-step="resetCode"]')).waitFor();
      assert.match(await form(page).locator('.sign-in-timer').textContent(), /^The code is valid for [23]:[0-5][0-9]$/u);
      await typeCode(page, await mailCode(email));
      // The reset code step waits for the new password.
      await field(form(page), 'New password (at least 8 characters)').fill('second-pass-2');
      await page.getByRole('button', { name: 'Save the password' }).click();
      await enterQuietly(page);
      await signOut(page);

      await openSignIn(page, '/');
      await field(form(page), 'Email').fill(email);
      await field(form(page), 'Password').fill('second-pass-2');
      await page.getByRole('button', { name: 'Sign in', exact: true }).click();
      await enterQuietly(page);
      assert.deepEqual(
        unexpected(seen.errors).filter((error) => !/401/u.test(error)),
        [],
      );
    }));

  it('registering again within a minute goes to the code step with the resend countdown, and the first code still works', () =>
    withContext(async (context) => {
      const page = await context.newPage();
      const email = newEmail('rae');
      await startRegistration(page, { email, name: 'Rae' });
      const code = await mailCode(email);

      await page.getByRole('button', { name: 'Back' }).click();
      const answer = page.waitForResponse((response) => response.url().endsWith('/api/auth/register'));
      await page.getByRole('button', { name: 'Register' }).click();
      assert.equal((await answer).status(), 429);
      await form(page).and(page.locator('[data-step="code"]')).waitFor();
      const resend = form(page).getByRole('button', { name: /^Send again in [0-9]+ s$/u });
      assert.equal(await resend.isDisabled(), true);
      const seconds = Number(/([0-9]+)/u.exec(await resend.textContent())?.[1]);
      assert.ok(seconds > 40 && seconds <= 60, `resend waits ${seconds} s`);

      await typeCode(page, code);
      await entry(page).and(page.locator('[data-mode="space"]')).waitFor();
    }));

  it('"Send the code again" answered with 429 counts down from the retryIn the service gives', () =>
    withContext(async (context) => {
      const page = await context.newPage();
      // The page's clock runs ahead of the service's: its resend countdown is
      // over while the service still refuses a new letter.
      await page.clock.install();
      const email = newEmail('resend');
      await startRegistration(page, { email, name: 'Resend' });
      await page.clock.fastForward(61_000);
      const again = form(page).getByRole('button', { name: 'Send the code again' });
      const answer = page.waitForResponse((response) => response.url().endsWith('/api/auth/resend'));
      await again.click();
      const response = await answer;
      assert.equal(response.status(), 429);
      const { retryIn } = await response.json();
      const waiting = form(page).getByRole('button', { name: /^Send again in [0-9]+ s$/u });
      await waiting.waitFor();
      assert.equal(await waiting.isDisabled(), true);
      const seconds = Number(/([0-9]+)/u.exec(await waiting.textContent())?.[1]);
      assert.ok(retryIn > 40 && Math.abs(seconds - retryIn) <= 1, `resend waits ${seconds} s for retryIn ${retryIn}`);

      // The first code still works.
      await typeCode(page, await mailCode(email));
      await entry(page).and(page.locator('[data-mode="space"]')).waitFor();
    }));

  it('a guest link lets one guest in once; then it is spent, also for someone signed in elsewhere', () =>
    withContext(async (owner) => {
      const page = await owner.newPage();
      await registerAccount(page, { email: newEmail('host'), name: 'Host', space: 'Guest House' });
      await (await openWorkspaceMenu(page)).getByRole('menuitem', { name: 'Invite to office' }).click();
      const invite = page.getByRole('dialog', { name: 'Invite to office' });
      const linkField = invite.getByRole('textbox', { name: 'Invitation link' });
      await linkField.waitFor();
      const link = await linkField.inputValue();
      assert.match(link, new RegExp(`^${service.url}/s/[a-z0-9-]+\\?invite=`, 'u'));
      // Without clipboard access the link stays on show to copy by hand.
      await invite
        .getByRole('status')
        .filter({ hasText: /Link copied|Could not copy the link\. Select it and copy it manually\./u })
        .waitFor();

      await withContext(async (guestContext) => {
        const guest = await guestContext.newPage();
        await guest.goto(`${link}&lang=en`);
        await entry(guest).and(guest.locator('[data-mode="guest"]')).waitFor();
        assert.equal(await guest.locator('h1').textContent(), 'Come in to Guest House');
        await field(entry(guest), 'Your name').fill('Gus');
        await guest.getByRole('button', { name: 'Enter as a guest' }).click();
        await guest.getByRole('navigation', { name: 'Navigation' }).waitFor();
        assert.equal(new URL(guest.url()).search, '');
        await guest.locator('.guest-chip').waitFor();
      });

      await withContext(async (lateContext) => {
        const late = await lateContext.newPage();
        await late.goto(`${link}&lang=en`);
        await entry(late).getByRole('alert').filter({ hasText: 'This invite link is invalid, expired or used up.' }).waitFor();
      });

      await withContext(async (signedInContext) => {
        const other = await signedInContext.newPage();
        await other.goto(`${service.url}/s/default?lang=en`);
        await field(entry(other), 'Your name').fill('Quinn');
        await other.getByRole('button', { name: 'Enter', exact: true }).click();
        await other.getByRole('navigation', { name: 'Navigation' }).waitFor();
        await other.goto(`${link}&lang=en`);
        await other.getByRole('status').filter({ hasText: 'Your guest visit is over: ask for a new link' }).waitFor();
        await enterQuietly(other);
        assert.equal(new URL(other.url()).pathname, '/s/default');
      });
    }));

  it('quick entry enters the open office; the "Save your account" card waits until "Later"', () =>
    withContext(async (context) => {
      const page = await context.newPage();
      await page.goto(`${service.url}/s/default?lang=en`);
      await entry(page).and(page.locator('[data-mode="quick"]')).waitFor();
      await field(entry(page), 'Your name').fill('Quick Quinn');
      await page.getByRole('button', { name: 'Enter', exact: true }).click();
      await page.getByRole('navigation', { name: 'Navigation' }).waitFor();
      assert.equal(await page.evaluate(() => localStorage.getItem('slatebay.name')), 'Quick Quinn');
      const card = page.locator('section.save-account');
      await card.waitFor();
      await card.getByRole('button', { name: 'Later' }).click();
      await card.waitFor({ state: 'detached' });
      await page.reload();
      await enterQuietly(page);
      assert.equal(await card.count(), 0);

      await page.getByRole('navigation').getByRole('button', { name: 'Profile' }).click();
      await page.getByRole('dialog', { name: 'Your profile' }).getByRole('button', { name: 'Add email and password' }).click();
      const prompt = page.getByRole('dialog', { name: 'Save your account' });
      await prompt.waitFor();
      assert.equal(await prompt.locator('form').getAttribute('data-step'), 'register');
    }));

  it('creates a second space from the office and switches between spaces', () =>
    withContext(async (context) => {
      const page = await context.newPage();
      await registerAccount(page, { email: newEmail('sam'), name: 'Sam' });
      const first = await createFirstSpace(page, 'First Floor');
      await (await openWorkspaceMenu(page)).getByRole('menuitem', { name: 'New space' }).click();
      const dialog = page.getByRole('dialog', { name: 'New space' });
      await field(dialog, 'Space name').fill('Second Floor');
      await dialog.getByRole('button', { name: 'Create' }).click();
      await dialog.waitFor({ state: 'detached' });
      await page.waitForURL(/\/s\/second-floor/u, { waitUntil: 'commit' });
      const menu = await openWorkspaceMenu(page);
      await menu.getByRole('menuitemradio', { name: 'First Floor' }).waitFor();
      await menu.getByRole('menuitemradio', { name: 'First Floor' }).click();
      await atPath(page, `/s/${first}`);
      await page.goBack();
      await page.waitForURL(/\/s\/second-floor/u, { waitUntil: 'commit' });
    }));

  it('doors: "choose" entered as a guest, joined and entered, then "go"; "account" asks to sign in; a denied space falls back', () =>
    withContext(async (context) => {
      const page = await context.newPage();
      await registerAccount(page, { email: newEmail('dora'), name: 'Dora' });
      const home = await createFirstSpace(page, 'Door Works');
      const joins = [];
      page.on('request', (request) => {
        if (request.method() === 'POST' && /\/api\/spaces\/[^/]+\/join$/u.test(request.url())) joins.push(request.url());
      });
      // The office opens a door only for someone standing on it: walk off it
      // (coming back through it puts one on it), then onto it.
      const stepOnDoor = async () => {
        await page.locator('.loading-overlay').waitFor({ state: 'detached' });
        await page.evaluate(({ x, y }) => window.__ZARN_TEST_HOOKS__.walkTo(x, y), DEMO_SPAWN);
        await page.waitForTimeout(1500);
        await page.evaluate(({ x, y }) => window.__ZARN_TEST_HOOKS__.walkTo(x, y), DEMO_DOOR);
      };

      await stepOnDoor();
      let door = page.getByRole('dialog', { name: 'Enter Open office?' });
      await door.getByText('This door leads to Open office. Join it as a member, or look around as a guest under your own name.').waitFor();
      await door.getByRole('button', { name: 'Enter as a guest' }).click();
      await atPath(page, `/s/default`);
      assert.deepEqual(joins, []);

      await page.goBack();
      await atPath(page, `/s/${home}`);
      await stepOnDoor();
      door = page.getByRole('dialog', { name: 'Enter Open office?' });
      await door.getByRole('button', { name: 'Join and enter' }).click();
      await page.getByRole('status').filter({ hasText: 'You joined Open office.' }).waitFor();
      await atPath(page, `/s/default`);
      assert.equal(joins.length, 1);

      await page.goBack();
      await atPath(page, `/s/${home}`);
      await stepOnDoor();
      await atPath(page, `/s/default`);
      assert.equal(await page.getByRole('dialog').count(), 0);

      // A door that needs an account, as the service answers it to a guest.
      await page.route('**/api/gate', (route) =>
        route.fulfill({ json: { mode: 'account', slug: home, name: 'Door Works', from: 'default' } }),
      );
      await stepOnDoor();
      await page.getByRole('dialog', { name: 'Sign in to continue' }).waitFor();
      await page.unroute('**/api/gate');

      await page.goto(`${service.url}/s/guest-house-nobody-invited-me?lang=en`);
      await page.getByRole('status').filter({ hasText: 'You do not have access to that space. Here is yours.' }).waitFor();
      await enterQuietly(page);
      assert.match(new URL(page.url()).pathname, /^\/s\/(default|door-works)/u);
    }));

  it('connects Google Calendar through the provider page, changes a setting and disconnects', () =>
    withContext(async (context) => {
      const page = await context.newPage();
      const email = newEmail('cal');
      await registerAccount(page, { email, name: 'Cal', space: 'Calendar Corner' });
      const google = await connectGoogle(context, page, email);

      const sound = google.getByRole('checkbox', { name: 'Play a sound with reminders' });
      assert.equal(await sound.isChecked(), true);
      const patched = page.waitForResponse(
        (response) => response.url().endsWith('/api/providers/google') && response.request().method() === 'PATCH',
      );
      const reloaded = page.waitForResponse(
        (response) => response.url().endsWith('/api/providers') && response.request().method() === 'GET',
      );
      await sound.uncheck();
      assert.equal((await patched).status(), 200);
      // The reloaded list keeps the change.
      await reloaded;
      assert.equal(await sound.isChecked(), false);

      await google.getByRole('button', { name: 'Disconnect' }).click();
      await google.getByText('Not connected').waitFor();
    }));

  it("a calendar reminder is shown once: in a toast, with this browser's device id, and not again in a second tab", () =>
    withContext(async (context) => {
      const page = await context.newPage();
      const email = newEmail('remind');
      await registerAccount(page, { email, name: 'Remi', space: 'Reminder Room' });
      // An event in two minutes on the simulated calendar: its five-minute
      // reminder is due as soon as the calendar is connected.
      const scheduled = await page.evaluate(async () => {
        const answer = await fetch('/dev/providers/google/events', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ title: 'Team standup', in: 120 }),
        });
        return answer.status;
      });
      assert.equal(scheduled, 201);
      const polled = page.waitForRequest((request) => request.url().endsWith('/api/providers/reminders') && request.method() === 'POST');
      await connectGoogle(context, page, email);
      const toast = page.getByRole('status').filter({ hasText: 'Google Calendar · starts in five minutes · Team standup' });
      await toast.waitFor({ timeout: 15_000 });

      // The device id the polls carry is the one kept in IndexedDB.
      const { device } = (await polled).postDataJSON();
      const userId = await page.evaluate(async () => (await (await fetch('/api/me')).json()).id);
      const kept = await page.evaluate(
        (key) =>
          new Promise((resolve, reject) => {
            const open = indexedDB.open('zarn-calendar-delivery');
            open.onerror = () => reject(open.error);
            open.onsuccess = () => {
              const get = open.result.transaction('delivery').objectStore('delivery').get(key);
              get.onsuccess = () => {
                resolve(get.result);
                open.result.close();
              };
              get.onerror = () => reject(get.error);
            };
          }),
        `device:${userId}`,
      );
      assert.match(device, /^[A-Za-z0-9_-]{43}$/u);
      assert.equal(kept, device);

      // A second tab of the same browser is handed the same notice (this
      // device has not acknowledged it yet) and drops it: another tab showed it.
      const second = await context.newPage();
      const secondPoll = second.waitForResponse((response) => response.url().endsWith('/api/providers/reminders'));
      await second.goto(page.url());
      await enterQuietly(second);
      const { notices } = await (await secondPoll).json();
      assert.deepEqual(
        notices.map((notice) => notice.title),
        ['Team standup'],
      );
      await second.waitForTimeout(1500);
      assert.equal(await second.getByText('Team standup').count(), 0);
      assert.equal(await toast.count(), 1);
      await second.close();
    }));
});
