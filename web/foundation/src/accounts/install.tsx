// Puts the account flows into the page: the bootstrap the app root runs,
// the entry screen and the form of the sign-in prompt.
import { offerTestHooks } from '../doors/testHooks';
import { loadSpaces, setSpace } from '../router';
import { provideBootstrap, provideEntryScreen, provideSignInForm } from '../slots';
import { appStore } from '../store';
import { accountBootstrap, browserAddress, enter, type AccountDeps } from './accountBootstrap';
import { EntryScreen } from './EntryScreen';
import { PromptSignIn } from './PromptSignIn';
import { browserDevices } from './welcome';

export function accountDeps(): AccountDeps {
  return { store: appStore, router: { setSpace, loadSpaces }, address: browserAddress(), enumerate: browserDevices() };
}

function PageEntryScreen() {
  const deps = accountDeps();
  return (
    <EntryScreen
      deps={deps}
      rerunBootstrap={() => accountBootstrap(accountDeps())}
      enter={(result, options) => enter(deps, result, options)}
    />
  );
}

export function installAccountFlows(): void {
  provideBootstrap(() => accountBootstrap(accountDeps()));
  provideEntryScreen(PageEntryScreen);
  provideSignInForm(PromptSignIn);
  offerTestHooks();
}
