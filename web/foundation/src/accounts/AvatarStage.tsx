// The editor's live preview: the look walking in place in all four facings,
// redrawn every frame from the composer (which swaps in better art as it
// loads).
import { useEffect, useRef } from 'react';
import type { AvatarRecord } from '@zarn/contract';
import type { AvatarComposer } from '../avatars/characterSource';
import type { CharacterFacing } from '../avatars/character';
import { translate } from '../i18n/locale';

const FACINGS: readonly CharacterFacing[] = [0, 1, 2, 3];
// Wide enough for a 96-pixel constructor frame and four times the 18 × 26 figure.
const WIDTH = 96;
const HEIGHT = 112;

export function AvatarStage({
  characters,
  look,
  forced,
}: {
  readonly characters: AvatarComposer;
  readonly look: AvatarRecord;
  readonly forced: boolean;
}) {
  const canvases = useRef<(HTMLCanvasElement | null)[]>([]);
  const current = useRef({ look, forced });
  useEffect(() => {
    current.current = { look, forced };
  }, [look, forced]);

  useEffect(() => {
    let frame = 0;
    const start = performance.now();
    const draw = (now: number) => {
      canvases.current.forEach((canvas, facing) => {
        // A canvas without a 2D context (a test document) shows nothing.
        if (canvas?.getContext('2d') == null) return;
        characters.previewInto(canvas, current.current.look, facing as CharacterFacing, 'walk', now - start, current.current.forced);
      });
      frame = requestAnimationFrame(draw);
    };
    frame = requestAnimationFrame(draw);
    return () => {
      cancelAnimationFrame(frame);
    };
  }, [characters]);

  return (
    <figure className="avatar-stage" aria-label={translate('avatar.stage')}>
      {FACINGS.map((facing) => (
        <canvas
          key={facing}
          ref={(canvas) => {
            canvases.current[facing] = canvas;
          }}
          width={WIDTH}
          height={HEIGHT}
          role="img"
          aria-label={translate(`avatar.facing.${facing}`)}
        />
      ))}
    </figure>
  );
}
