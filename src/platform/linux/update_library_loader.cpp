#include "platform/linux/update_library_loader.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/linux/unix_fd.h"

// The module's bytes, placed in the executable by update_module_blob.S.
extern "C" const std::uint8_t zarn_update_module_start[];
extern "C" const std::uint8_t zarn_update_module_end[];

namespace zarn::linux_backend {
namespace {

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

Result<UpdateLibrary*> LoadModule() {
  using R = Result<UpdateLibrary*>;
  // Executable in-memory files need MFD_EXEC where the kernel knows it.
  int raw = memfd_create("zarn-update", MFD_CLOEXEC | MFD_EXEC);
  if (raw < 0 && errno == EINVAL) raw = memfd_create("zarn-update", MFD_CLOEXEC);
  if (raw < 0) return R::Fail(ErrnoError("memfd_create", errno));
  const Fd file(raw);
  const auto size = static_cast<std::size_t>(zarn_update_module_end - zarn_update_module_start);
  if (Status written = WriteAll(file.get(), reinterpret_cast<const char*>(zarn_update_module_start),
                                size, "update module");
      !written.ok()) {
    return R::Fail(written.error());
  }
  // The loader maps the file; the descriptor is not needed afterwards.
  const std::string path = "/proc/self/fd/" + std::to_string(file.get());
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return R::Fail(std::string("the update module: ") + dlerror());
  auto entry = reinterpret_cast<UpdateLibraryEntry>(dlsym(module, kUpdateLibraryEntry));
  if (entry == nullptr) return R::Fail(std::string("the update module: ") + dlerror());
  // Never unloaded: its threads and curl's global state live until exit.
  return entry();
}

}  // namespace

Result<UpdateLibrary*> LoadedUpdateLibrary::Library() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (library_ == nullptr) {
    Result<UpdateLibrary*> loaded = LoadModule();
    if (!loaded.ok()) return loaded;
    library_ = *loaded;
  }
  return library_;
}

Result<std::unique_ptr<HttpResponse>> LoadedUpdateLibrary::Get(const HttpRequest& request) {
  Result<UpdateLibrary*> library = Library();
  if (!library.ok()) return Result<std::unique_ptr<HttpResponse>>::Fail(library.error());
  return (*library)->http().Get(request);
}

Result<bool> LoadedUpdateLibrary::SignatureVerifies(const UpdateSignature& signature,
                                                    std::string_view message,
                                                    const UpdatePublicKey& key) {
  Result<UpdateLibrary*> library = Library();
  if (!library.ok()) return Result<bool>::Fail(library.error());
  return (*library)->crypto().SignatureVerifies(signature, message, key);
}

Result<std::unique_ptr<Sha256>> LoadedUpdateLibrary::StartSha256() {
  Result<UpdateLibrary*> library = Library();
  if (!library.ok()) return Result<std::unique_ptr<Sha256>>::Fail(library.error());
  return (*library)->crypto().StartSha256();
}

}  // namespace zarn::linux_backend
