// The scene's figures, shown while the setting `debug` is on.
import { useEffect, useState } from 'react';
import type { MessageKey } from '../i18n/keys';
import { translate } from '../i18n/locale';
import { useStore } from '../store';
import { currentView } from './currentView';
import type { SceneStatistics } from './pacing';
import './scene.css';

const PROFILE_KEYS: Readonly<Record<string, MessageKey>> = { quality: 'debug.quality', balance: 'debug.balance', economy: 'debug.economy' };

export function DebugOverlay() {
  const debug = useStore((state) => state.settings.debug);
  if (!debug) return null;
  return <DebugFigures />;
}

function DebugFigures() {
  const [stats, setStats] = useState<SceneStatistics | null>(() => currentView()?.snapshot().stats ?? null);
  useEffect(() => {
    const timer = window.setInterval(() => {
      setStats(currentView()?.snapshot().stats ?? null);
    }, 1000);
    return () => {
      window.clearInterval(timer);
    };
  }, []);
  if (!stats) return null;
  const rows: [string, MessageKey, string][] = [
    ['fps', 'debug.fps', String(stats.fps)],
    ['renders', 'debug.renders', String(stats.renders)],
    ['frameMs', 'debug.frameMs', stats.frameMs.toFixed(2)],
    ['drawCalls', 'debug.drawCalls', String(stats.drawCalls)],
    ['entities', 'debug.entities', String(stats.entities)],
    ['visible', 'debug.visible', String(stats.visible)],
    ['culled', 'debug.culled', String(stats.culled)],
    ['worldMsgs', 'debug.worldMsgs', String(stats.worldMsgs)],
    ['profile', 'debug.profile', translate(PROFILE_KEYS[stats.profile] ?? 'debug.quality')],
    [
      'reason',
      'debug.reason',
      translate(stats.reason === 'battery' ? 'debug.battery' : stats.reason === 'load' ? 'debug.load' : 'debug.none'),
    ],
  ];
  return (
    <aside className="scene-debug" aria-label={translate('debug.title')}>
      <dl>
        {rows.map(([name, key, value]) => (
          <div key={name}>
            <dt>{translate(key)}</dt>
            <dd data-stat={name}>{value}</dd>
          </div>
        ))}
      </dl>
    </aside>
  );
}
