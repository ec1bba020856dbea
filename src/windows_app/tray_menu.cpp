#include "windows_app/tray_menu.h"

namespace zarn {

TrayMenu BuildTrayMenu(const TrayState& state) {
  const bool ru = state.russian;
  const bool mic_live = state.mic_on && !state.need_consent;
  const bool cam_live = state.cam_on && !state.need_consent;
  TrayMenu menu;
  menu.items = {
      {.id = kOpenWindowItem,
       .text = ru ? "Открыть окно" : "Open window",
       .enabled = true,
       .separator_before = false},
      {.id = kPresenceItem,
       .text = state.available ? (ru ? "Отошёл" : "Set away") : (ru ? "В сети" : "Set available"),
       .enabled = state.ready,
       .separator_before = false},
      {.id = kMicItem,
       .text = mic_live ? (ru ? "Выключить микрофон" : "Mute microphone")
                        : (ru ? "Включить микрофон" : "Unmute microphone"),
       .enabled = state.mic_enabled,
       .separator_before = false},
      {.id = kCamItem,
       .text = cam_live ? (ru ? "Выключить камеру" : "Turn camera off")
                        : (ru ? "Включить камеру" : "Turn camera on"),
       .enabled = state.cam_enabled,
       .separator_before = false},
      {.id = kExitItem,
       .text = ru ? "Выйти" : "Exit Zarn",
       .enabled = true,
       .separator_before = true},
  };
  return menu;
}

TrayChoice DecideTrayChoice(int id, const TrayState& state) {
  using Effect = TrayChoice::Effect;
  switch (id) {
    case kOpenWindowItem:
      return {.effect = Effect::kRestoreMain, .show_main_first = false};
    case kPresenceItem:
      return {.effect = state.ready ? Effect::kPresence : Effect::kNothing,
              .show_main_first = false};
    case kMicItem:
      if (!state.mic_enabled) return {};
      return {.effect = Effect::kMic, .show_main_first = state.need_consent};
    case kCamItem:
      if (!state.cam_enabled) return {};
      return {.effect = Effect::kCam, .show_main_first = state.need_consent};
    case kExitItem:
      return {.effect = Effect::kExit, .show_main_first = false};
    default:
      return {};
  }
}

}  // namespace zarn
