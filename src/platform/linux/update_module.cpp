// The updater's HTTP client and crypto as a shared module of their own:
// libcurl and libsodium come with it, loaded when the module is.
#include "update_library/update_library.h"

extern "C" __attribute__((visibility("default"))) zarn::UpdateLibrary* zarn_update_library() {
  return &zarn::SharedUpdateLibrary();
}
