// The composer behind avatar previews and the avatar dialog. It draws onto
// canvases only, so views that show a look do not load the scene renderer.
import { browserOptions } from './browser';
import { canvasKit } from './canvasKit';
import { AvatarComposer } from './characterSource';

let shared: AvatarComposer | undefined;

export function previewCharacters(): AvatarComposer {
  shared ??= new AvatarComposer(browserOptions(canvasKit));
  return shared;
}
