// The web engine embedded the way the host embeds it, and nothing more: the
// host's web-process extension, three scripts at document start and a
// secure, CORS-enabled custom scheme that answers bundle files from disk.
// Against it, the host's start-up and asset route show their own cost.
//
// embedding_baseline TITLE EXTENSIONS_DIR ORIGIN BUNDLE_DIR [URL]
// URL defaults to about:blank; the extension rewrites ORIGIN/assets/<name>
// to the scheme, which serves BUNDLE_DIR/assets/<name>.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <string>

namespace {

constexpr char kScheme[] = "zarn-asset";
constexpr char kSchemePrefix[] = "zarn-asset://bundle/";

struct Scheme {
  std::string origin;
  std::string assets_dir;
  // Read once, then answered from memory like the host's asset table.
  std::map<std::string, GBytes*> files;
};

const char* ContentType(const std::string& name) {
  if (g_str_has_suffix(name.c_str(), ".js")) return "text/javascript";
  if (g_str_has_suffix(name.c_str(), ".css")) return "text/css";
  if (g_str_has_suffix(name.c_str(), ".wasm")) return "application/wasm";
  if (g_str_has_suffix(name.c_str(), ".woff2")) return "font/woff2";
  return "application/octet-stream";
}

void OnSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
  auto& scheme = *static_cast<Scheme*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  gchar* escaped = g_str_has_prefix(uri, kSchemePrefix)
                       ? g_uri_unescape_string(uri + sizeof kSchemePrefix - 1, nullptr)
                       : nullptr;
  const std::string name = escaped != nullptr ? escaped : "";
  g_free(escaped);
  auto file = scheme.files.find(name);
  if (file == scheme.files.end()) {
    gchar* body = nullptr;
    gsize size = 0;
    if (name.empty() ||
        !g_file_get_contents((scheme.assets_dir + "/" + name).c_str(), &body, &size, nullptr)) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    file = scheme.files.emplace(name, g_bytes_new_take(body, size)).first;
  }
  GInputStream* stream = g_memory_input_stream_new_from_bytes(file->second);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(file->second)));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_content_type(response, ContentType(name));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", ContentType(name));
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", scheme.origin.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 5) {
    g_printerr("usage: %s TITLE EXTENSIONS_DIR ORIGIN BUNDLE_DIR [URL]\n", argv[0]);
    return 2;
  }
  Scheme scheme{.origin = argv[3], .assets_dir = std::string(argv[4]) + "/assets", .files = {}};
  const std::string prefix = scheme.origin + "/assets/";

  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_set_web_extensions_directory(context, argv[2]);
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new_string(prefix.c_str()));
  webkit_web_context_register_uri_scheme(context, kScheme, OnSchemeRequest, &scheme, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  for (const char* source :
       {"window.zarnBaseline1 = 1;", "window.zarnBaseline2 = 2;", "window.zarnBaseline3 = 3;"}) {
    WebKitUserScript* script =
        webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), argv[1]);
  gtk_window_set_default_size(GTK_WINDOW(window), 1400, 880);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argc > 5 ? argv[5] : "about:blank");
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
