// Before the first office of a visit: enter quietly, or choose the devices.
import { useEffect, useState } from 'react';
import { LazyMediaSettings } from '../boot/lazyModules';
import { prepareOffice, prepareOfficeWhenIdle } from '../boot/officePreload';
import { translate } from '../i18n/locale';
import { appStore } from '../store';
import { Dialog } from './Dialog';
import { Lazy } from './Lazy';

export function WelcomeDialog() {
  const [media, setMedia] = useState(false);
  // The office's modules load while the visitor reads this.
  useEffect(() => prepareOfficeWhenIdle(), []);
  const closeMedia = () => {
    setMedia(false);
  };
  // Esc takes the quiet way in, like "Enter without devices".
  const enterQuietly = () => {
    prepareOffice();
    appStore.patch({ welcome: false, consent: false, micWant: false, camWant: false });
  };
  if (media) {
    return (
      <Lazy onClose={closeMedia}>
        <LazyMediaSettings onClose={closeMedia} />
      </Lazy>
    );
  }
  return (
    <div className="welcome-screen">
      <Dialog title={translate('welcome.title')} onClose={enterQuietly} describedBy="welcome-text">
        <p id="welcome-text">{translate('welcome.text')}</p>
        <div className="dialog-actions">
          <button type="button" className="button" onClick={enterQuietly}>
            {translate('welcome.withoutDevices')}
          </button>
          <button
            type="button"
            className="button primary"
            onClick={() => {
              setMedia(true);
            }}
          >
            {translate('welcome.devices')}
          </button>
        </div>
      </Dialog>
    </div>
  );
}
