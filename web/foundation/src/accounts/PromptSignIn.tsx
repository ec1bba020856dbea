// The sign-in form inside the sign-in prompt. A user who already has a kind
// (a guest, a quick-entry user) registers itself; completing reloads the
// page, which then boots as the signed-in user.
import { useStore } from '../store';
import { SignInForm } from './SignInForm';

export interface PromptSignInProps {
  // The prompt's title and text say why; the form is the same for both.
  readonly reason: 'needed' | 'save';
  readonly reload?: () => void;
}

function reloadPage(): void {
  window.location.reload();
}

export function PromptSignIn(props: PromptSignInProps) {
  const reload = props.reload ?? reloadPage;
  const kind = useStore((state) => state.kind);
  const avatar = useStore((state) => state.myAvatar);
  return (
    <SignInForm
      initialStep={kind !== '' ? 'register' : 'login'}
      // Only a guest or a quick-entry user becomes an account itself.
      selfRegister={kind === 'guest' || kind === 'legacy'}
      avatar={avatar}
      headingLevel={3}
      onComplete={reload}
    />
  );
}
