// The settings rows that let a user hand the tab's diagnostic report to
// support: the id the service files it under, and the report as a file.
import { useId } from 'react';
import { translate } from '../i18n/locale';
import { diagnostics } from './index';
import type { DiagnosticsLog } from './DiagnosticsLog';

export function DiagnosticsSetting({ log = diagnostics }: { readonly log?: Pick<DiagnosticsLog, 'id' | 'download'> }) {
  const titleId = useId();
  return (
    <section className="setting diagnostics-setting" aria-labelledby={titleId}>
      <h3 id={titleId}>{translate('settings.diagnostics')}</h3>
      <dl>
        <dt>{translate('settings.diagnosticId')}</dt>
        <dd>
          <code className="diagnostic-id">{log.id}</code>
        </dd>
      </dl>
      <button
        type="button"
        className="button"
        onClick={() => {
          log.download();
        }}
      >
        {translate('settings.downloadReport')}
      </button>
    </section>
  );
}
