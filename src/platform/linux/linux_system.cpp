#include "platform/linux/linux_system.h"

#include "platform/linux/desktop_bus.h"
#include "platform/linux/x11_desktop.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/linux/gtk_support.h"
#include "platform/linux/unix_fd.h"

namespace zarn::linux_backend {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

std::string PathError(const std::string& path, int error) { return path + ": " + ErrnoText(error); }

std::optional<std::string> NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

class LockFile final : public NamedMutex {
 public:
  explicit LockFile(int fd) : fd_(fd) {}
  ~LockFile() override { close(fd_); }  // closing releases the lock
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

 private:
  int fd_;
};

Status SocketAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return Status::Fail(path + ": the path is too long for a socket");
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return Status::Ok();
}

}  // namespace

Result<std::string> UserRuntimeDir() {
  if (const std::optional<std::string> xdg = NonEmptyEnv("XDG_RUNTIME_DIR")) {
    struct stat info {};
    if (stat(xdg->c_str(), &info) != 0) return Result<std::string>::Fail(PathError(*xdg, errno));
    if (!S_ISDIR(info.st_mode)) {
      return Result<std::string>::Fail(*xdg + ": XDG_RUNTIME_DIR is not a directory");
    }
    // The locks and the instance socket live directly in it: a directory
    // another user owns or may enter would let them hold our locks (no app
    // could start) or talk to our socket. Such a directory is not the
    // runtime directory the desktop promises; our private one stands in.
    if (info.st_uid == geteuid() && (info.st_mode & 0077) == 0) return *xdg;
  }
  return PrivateDirIn("/tmp");
}

Result<std::string> PrivateDirIn(const std::string& parent) {
  // Another user could create this name first in a shared directory: only a
  // directory that is really ours, with no access for others, is used.
  const std::string dir = parent + "/zarn-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    return Result<std::string>::Fail(PathError(dir, errno));
  }
  struct stat info {};
  if (lstat(dir.c_str(), &info) != 0) return Result<std::string>::Fail(PathError(dir, errno));
  if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) {
    return Result<std::string>::Fail(dir + ": not a directory");
  }
  if (info.st_uid != geteuid()) {
    return Result<std::string>::Fail(dir + ": owned by another user");
  }
  if ((info.st_mode & 0077) != 0 && chmod(dir.c_str(), 0700) != 0) {
    return Result<std::string>::Fail(PathError(dir, errno));
  }
  return dir;
}

Result<std::string> RuntimeFileName(const std::string& object_name, const std::string& suffix) {
  if (object_name.empty()) return Result<std::string>::Fail("empty kernel object name");
  std::string name;
  name.reserve(object_name.size() + suffix.size());
  for (const char c : object_name) {
    if (c == '\0') return Result<std::string>::Fail("kernel object name contains NUL");
    // Separators would leave the runtime directory.
    name += (c == '\\' || c == '/') ? '-' : c;
  }
  return name + suffix;
}

LinuxSystem::LinuxSystem() = default;

LinuxSystem::~LinuxSystem() {
  if (listen_source_ != 0) g_source_remove(listen_source_);
  if (listen_fd_ >= 0) {
    close(listen_fd_);
    unlink(instance_socket_path_.c_str());
  }
}

std::optional<std::string> LinuxSystem::GetEnv(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> LinuxSystem::LocalAppDataDir() const {
  // LOCALAPPDATA first so a test (or a user) can point the host anywhere.
  if (auto value = NonEmptyEnv("LOCALAPPDATA")) return value;
  if (auto value = NonEmptyEnv("XDG_DATA_HOME")) return value;
  if (auto home = NonEmptyEnv("HOME")) return *home + "/.local/share";
  return std::nullopt;
}

Result<MutexOpen> LinuxSystem::OpenMutex(const std::string& name) {
  Result<std::string> dir = UserRuntimeDir();
  if (!dir.ok()) return Result<MutexOpen>::Fail(dir.error());
  Result<std::string> file = RuntimeFileName(name, ".lock");
  if (!file.ok()) return Result<MutexOpen>::Fail(file.error());
  const std::string path = *dir + "/" + *file;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result<MutexOpen>::Fail(PathError(path, errno));
  // The lock, not the file, is the mutex: the file stays behind, since
  // removing it would race with a process that has just opened it.
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return MutexOpen{.handle = nullptr, .already_existed = true};
    return Result<MutexOpen>::Fail(PathError(path, error));
  }
  return MutexOpen{.handle = std::make_unique<LockFile>(fd), .already_existed = false};
}

Status LinuxSystem::RegisterInstanceMessage(const std::string& name) {
  Result<std::string> dir = UserRuntimeDir();
  if (!dir.ok()) return dir.status();
  Result<std::string> file = RuntimeFileName(name, ".sock");
  if (!file.ok()) return file.status();
  const std::string path = *dir + "/" + *file;
  sockaddr_un address{};
  if (Status fits = SocketAddress(path, address); !fits.ok()) return fits;
  instance_socket_path_ = path;
  return Status::Ok();
}

Status LinuxSystem::BroadcastInstanceMessage() {
  if (instance_socket_path_.empty()) return Status::Fail("the instance message is not registered");
  sockaddr_un address{};
  if (Status fits = SocketAddress(instance_socket_path_, address); !fits.ok()) return fits;
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return Status::Fail("socket: " + ErrnoText(errno));
  // A running instance that is stuck must not hang this one for good.
  const timeval timeout{.tv_sec = 5, .tv_usec = 0};
  setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  int connected;
  do {
    connected = connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (connected != 0 && errno == EINTR);
  if (connected != 0) {
    // Nobody listening is a broadcast nobody receives.
    if (errno == ENOENT || errno == ECONNREFUSED) return Status::Ok();
    return Status::Fail(PathError(instance_socket_path_, errno));
  }
  const char byte = 1;
  ssize_t sent;
  do {
    sent = send(fd.get(), &byte, 1, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  // The accepted connection is the message: an instance that took it and
  // closed before this byte went out (EPIPE) has received it.
  if (sent != 1 && errno != EPIPE) return Status::Fail(PathError(instance_socket_path_, errno));
  return Status::Ok();
}

Status LinuxSystem::ListenForInstanceMessage(std::function<void()> on_message) {
  if (instance_socket_path_.empty()) return Status::Fail("the instance message is not registered");
  if (listen_fd_ >= 0) {
    on_instance_message_ = std::move(on_message);
    return Status::Ok();
  }
  sockaddr_un address{};
  if (Status fits = SocketAddress(instance_socket_path_, address); !fits.ok()) return fits;
  // The caller holds the instance mutex, so a socket left here belongs to an
  // instance that is gone. Anything that is not a socket is not ours.
  struct stat info {};
  if (lstat(instance_socket_path_.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode)) {
      return Status::Fail(instance_socket_path_ + ": exists and is not a socket");
    }
    if (unlink(instance_socket_path_.c_str()) != 0) {
      return Status::Fail(PathError(instance_socket_path_, errno));
    }
  }
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) return Status::Fail("socket: " + ErrnoText(errno));
  if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return Status::Fail(PathError(instance_socket_path_, errno));
  }
  if (listen(fd.get(), 16) != 0) {
    const int error = errno;
    unlink(instance_socket_path_.c_str());
    return Status::Fail(PathError(instance_socket_path_, error));
  }
  listen_fd_ = fd.release();
  on_instance_message_ = std::move(on_message);
  listen_source_ = g_unix_fd_add(listen_fd_, G_IO_IN, OnInstanceConnection, this);
  return Status::Ok();
}

gboolean LinuxSystem::OnInstanceConnection(gint fd, GIOCondition, gpointer data) {
  auto* self = static_cast<LinuxSystem*>(data);
  for (;;) {
    const int connection = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR) continue;
      break;  // EAGAIN: all pending connections taken
    }
    // The connection itself is the message; its byte need not be read.
    close(connection);
    if (self->on_instance_message_) self->on_instance_message_();
  }
  return G_SOURCE_CONTINUE;
}

bool LinuxSystem::HighContrast() const {
  if (!EnsureGtk()) return false;
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return false;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-theme-name", &theme, nullptr);
  const bool high_contrast = theme != nullptr && std::strstr(theme, "HighContrast") != nullptr;
  g_free(theme);
  return high_contrast;
}

void LinuxSystem::OpenExternal(const std::string& url) {
  // An argument vector, never a shell line; a leading '-' would be an option.
  if (url.empty() || url.front() == '-') return;
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(url.c_str()), nullptr};
  GError* error = nullptr;
  // Without DO_NOT_REAP_CHILD GLib detaches the child, so no zombie is left.
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                     &error)) {
    Log(std::string("zarn: xdg-open failed: ") + error->message);
    g_error_free(error);
  }
}

void LinuxSystem::ShowFatalMessage(const std::string& caption, const std::string& text) {
  if (!EnsureGtk()) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return;
  }
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // Let the display take the dialog down before the process goes on.
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void LinuxSystem::Log(const std::string& line) {
  // One write per line keeps lines from several threads whole.
  const std::string text = line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zarn::linux_backend
