// Names shared by the UI process and the web-process extension.
#pragma once

namespace zarn::linux_backend {

// UI -> web process: run the string parameter in the page's main frame.
inline constexpr char kRunScriptMessage[] = "zarn.run-script";

// Web process -> UI: a page's window.chrome.webview.postMessage, as
// (text, sending frame's URI, whether that frame is the main frame). The
// text is UTF-8 bytes with their length: a NUL in it is part of it.
inline constexpr char kWebMessage[] = "zarn.web-message";
inline constexpr char kWebMessageType[] = "(aysb)";
inline constexpr char kWebMessageFormat[] = "(@aysb)";  // for g_variant_new and g_variant_get

}  // namespace zarn::linux_backend
