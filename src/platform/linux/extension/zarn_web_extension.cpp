// The web-process side of the linux back end, loaded by WebKit into every
// web process of the host's web context:
// - the asset route: a GET for the service origin + "/assets/" + a name in
//   the asset table is rewritten to the zarn-asset scheme, which the UI
//   process answers from the table; everything else goes to the network;
// - host scripts: run in the main frame on the UI process's request, so they
//   carry no user gesture (WebKit's own evaluate call marks one);
// - web messages: window.chrome.webview.postMessage in every frame sends the
//   text to the frame's own web view with the frame's URI and whether it is
//   the main frame, so the host can tell who is talking.
#include <webkit2/webkit-web-extension.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/linux/asset_scheme.h"
#include "platform/linux/extension/extension_messages.h"

namespace {

// Fixed at initialisation; the web process lives no longer than its context.
std::string* g_prefix = nullptr;

gboolean OnSendRequest(WebKitWebPage*, WebKitURIRequest* request, WebKitURIResponse*, gpointer) {
  const char* uri = webkit_uri_request_get_uri(request);
  const char* method = webkit_uri_request_get_http_method(request);
  if (uri == nullptr || method == nullptr || g_prefix == nullptr) return FALSE;
  const std::optional<std::string> rewritten =
      zarn::linux_backend::RewriteAssetRequest(*g_prefix, uri, method);
  if (rewritten.has_value()) webkit_uri_request_set_uri(request, rewritten->c_str());
  return FALSE;  // never cancel: unmatched requests continue unchanged
}

void RunInMainFrame(WebKitWebPage* page, const char* script) {
  // Deprecated with site isolation in view, but the one way to reach the
  // main frame's context; 4.1 keeps it.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  WebKitFrame* frame = webkit_web_page_get_main_frame(page);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (frame == nullptr) return;
  JSCContext* context = webkit_frame_get_js_context(frame);
  if (context == nullptr) return;
  JSCValue* result = jsc_context_evaluate(context, script, -1);
  if (result != nullptr) g_object_unref(result);
  // A throwing script is the page's business; do not leave it pending.
  jsc_context_clear_exception(context);
  g_object_unref(context);
}

gboolean OnUserMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), zarn::linux_backend::kRunScriptMessage) !=
      0) {
    return FALSE;
  }
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (parameters != nullptr && g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING)) {
    RunInMainFrame(page, g_variant_get_string(parameters, nullptr));
  }
  // The sender waits for a reply to learn that the message was handled.
  webkit_user_message_send_reply(
      message, webkit_user_message_new(zarn::linux_backend::kRunScriptMessage, nullptr));
  return TRUE;
}

// The frame a page's postMessage belongs to; both may go away first.
struct FrameLink {
  GWeakRef page;
  GWeakRef frame;
};

void FreeFrameLink(gpointer data) {
  auto* link = static_cast<FrameLink*>(data);
  g_weak_ref_clear(&link->page);
  g_weak_ref_clear(&link->frame);
  delete link;
}

void PostWebMessage(JSCValue* message, gpointer data) {
  auto* link = static_cast<FrameLink*>(data);
  gpointer page = g_weak_ref_get(&link->page);
  gpointer frame = g_weak_ref_get(&link->frame);
  if (page != nullptr && frame != nullptr && message != nullptr) {
    // The bridge posts strings, whole (a C string would end at a NUL);
    // anything else travels as its JSON.
    GBytes* text = nullptr;
    if (jsc_value_is_string(message)) {
      text = jsc_value_to_string_as_bytes(message);
    } else if (char* json = jsc_value_to_json(message, 0); json != nullptr) {
      text = g_bytes_new_take(json, std::strlen(json));
    }
    if (text != nullptr) {
      const char* uri = webkit_frame_get_uri(WEBKIT_FRAME(frame));
      GVariant* parameters =
          g_variant_new(zarn::linux_backend::kWebMessageFormat,
                        g_variant_new_from_bytes(G_VARIANT_TYPE_BYTESTRING, text, TRUE),
                        uri != nullptr ? uri : "", webkit_frame_is_main_frame(WEBKIT_FRAME(frame)));
      webkit_web_page_send_message_to_view(
          WEBKIT_WEB_PAGE(page),
          webkit_user_message_new(zarn::linux_backend::kWebMessage, parameters), nullptr, nullptr,
          nullptr);
      g_bytes_unref(text);
    }
  }
  if (page != nullptr) g_object_unref(page);
  if (frame != nullptr) g_object_unref(frame);
}

// Installs window.chrome.webview.postMessage, which the host's bridge script
// calls, read-only so page code cannot swap it.
constexpr char kInstallWebView[] =
    "(post) => {"
    " let chrome = window.chrome;"
    " if (typeof chrome !== 'object' || chrome === null) {"
    "  chrome = {};"
    "  Object.defineProperty(window, 'chrome', { value: chrome });"
    " }"
    " Object.defineProperty(chrome, 'webview', { value: Object.freeze({ postMessage: post }) });"
    "}";

void OnWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                           gpointer) {
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  if (context == nullptr) return;
  auto* link = new FrameLink;
  g_weak_ref_init(&link->page, page);
  g_weak_ref_init(&link->frame, frame);
  JSCValue* post = jsc_value_new_function(context, "postMessage", G_CALLBACK(PostWebMessage), link,
                                          FreeFrameLink, G_TYPE_NONE, 1, JSC_TYPE_VALUE);
  JSCValue* install = jsc_context_evaluate(context, kInstallWebView, -1);
  if (install != nullptr && jsc_value_is_function(install)) {
    JSCValue* result = jsc_value_function_call(install, JSC_TYPE_VALUE, post, G_TYPE_NONE);
    if (result != nullptr) g_object_unref(result);
  }
  jsc_context_clear_exception(context);
  if (install != nullptr) g_object_unref(install);
  g_object_unref(post);
  g_object_unref(context);
}

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "send-request", G_CALLBACK(OnSendRequest), nullptr);
  g_signal_connect(page, "user-message-received", G_CALLBACK(OnUserMessage), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, const GVariant* user_data) {
  // The UI process passes the asset prefix (origin + "/assets/").
  auto* data = const_cast<GVariant*>(user_data);
  if (data != nullptr && g_variant_is_of_type(data, G_VARIANT_TYPE_STRING)) {
    g_prefix = new std::string(g_variant_get_string(data, nullptr));
  } else {
    g_warning("zarn web extension: no asset prefix given; the asset route is off");
  }
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), nullptr);
}
