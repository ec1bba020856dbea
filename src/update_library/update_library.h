// The updater's HTTP client and cryptography as one library, which a back
// end may build as a shared module of its own and load on first use, so that
// the HTTP and crypto libraries do not load with the UI. The module exports
// one C function, named by kUpdateLibraryEntry, returning the library; it
// lives until the process ends.
#pragma once

#include "windows_update/update_crypto.h"
#include "windows_update/update_ports.h"

namespace zarn {

class UpdateLibrary {
 public:
  virtual ~UpdateLibrary() = default;
  // Both may be used from any thread.
  virtual HttpClient& http() = 0;
  virtual UpdateCrypto& crypto() = 0;
};

// The exported function: UpdateLibrary* zarn_update_library(void).
inline constexpr char kUpdateLibraryEntry[] = "zarn_update_library";
using UpdateLibraryEntry = UpdateLibrary* (*)();

// The process's one instance, made on first use.
UpdateLibrary& SharedUpdateLibrary();

}  // namespace zarn
