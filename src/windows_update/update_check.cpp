#include "windows_update/update_check.h"

#include <algorithm>
#include <memory>

#include "host_core/origin.h"
#include "windows_update/update_download.h"
#include "windows_update/update_enrolment.h"
#include "windows_update/update_paths.h"
#include "windows_update/update_staging.h"

namespace zarn {
namespace {

class Check {
 public:
  explicit Check(const UpdateCheckContext& context) : c_(context) {}
  std::optional<PendingUpdate> Run();

 private:
  std::nullopt_t Stop(const std::string& why) {
    c_.log("zarn: update check: " + why);
    return std::nullopt;
  }
  HttpRequest Request(std::string url, std::chrono::milliseconds limit) const {
    // The origin is validated, and a valid http origin is a loopback one.
    const bool http = c_.origin.starts_with("http://");
    return HttpRequest{
        .url = std::move(url), .time_limit = limit, .allow_http = http, .cancelled = c_.cancelled};
  }
  // The body, reading at most one byte past the limit.
  Result<std::string> ReadManifestBody(HttpResponse& response);

  const UpdateCheckContext& c_;
};

Result<std::string> Check::ReadManifestBody(HttpResponse& response) {
  std::string body(kMaxManifestBytes + 1, '\0');
  std::size_t total = 0;
  while (total < body.size()) {
    Result<std::size_t> read =
        response.Read(reinterpret_cast<std::uint8_t*>(body.data()) + total, body.size() - total);
    if (!read.ok()) return Result<std::string>::Fail(read.error());
    if (*read == 0) break;
    total += std::min(*read, body.size() - total);
  }
  if (total > kMaxManifestBytes) return Result<std::string>::Fail("the manifest is too large");
  body.resize(total);
  return body;
}

std::optional<PendingUpdate> Check::Run() {
  const std::optional<Installation> installation = EnrolledInstallation(c_.system);
  if (!installation.has_value()) return Stop("not an enrolled installation");
  if (Status origin = ValidateOrigin(c_.origin); !origin.ok()) {
    return Stop("the service origin is not allowed: " + origin.error());
  }
  if (c_.updates_dir.empty()) return Stop("no data directory");
  if (Status made = c_.system.files().CreateDirectories(c_.updates_dir); !made.ok()) {
    return Stop("cannot create the updates directory: " + made.error());
  }
  SweepStagingDirs(c_.system, c_.updates_dir);
  Result<std::string> staging = CreateStagingDir(c_.system, c_.updates_dir);
  if (!staging.ok()) return Stop("cannot create a staging directory: " + staging.error());

  // The manifest.
  Result<std::unique_ptr<HttpResponse>> answer =
      c_.http.Get(Request(ManifestUrl(c_.origin), kManifestTimeLimit));
  if (!answer.ok()) return Stop("manifest request failed: " + answer.error());
  HttpResponse& response = **answer;
  if (response.status() < 200 || response.status() > 299) {
    return Stop("manifest request answered " + std::to_string(response.status()));
  }
  Result<std::string> body = ReadManifestBody(response);
  if (!body.ok()) return Stop(body.error());
  answer->reset();
  Result<ValidManifest> manifest =
      ValidateManifest(*body, c_.running_version, c_.trust, c_.system.crypto());
  if (!manifest.ok()) return Stop(manifest.error());

  // The installer.
  Result<std::unique_ptr<HttpResponse>> download = c_.http.Get(
      Request(InstallerUrl(c_.origin, manifest->manifest.version), kInstallerTimeLimit));
  if (!download.ok()) return Stop("installer request failed: " + download.error());
  if ((*download)->status() < 200 || (*download)->status() > 299) {
    return Stop("installer request answered " + std::to_string((*download)->status()));
  }
  const std::string installer_path = JoinPath(*staging, kInstallerFileName);
  Result<std::unique_ptr<OutputFile>> file = c_.system.files().CreateOutputFile(installer_path);
  if (!file.ok()) return Stop("cannot create the installer file: " + file.error());
  if (Status downloaded =
          DownloadInstaller(**download, **file, static_cast<std::uint64_t>(manifest->manifest.size),
                            manifest->digest, c_.system.crypto());
      !downloaded.ok()) {
    return Stop("installer download failed: " + downloaded.error());
  }
  download->reset();

  // The staging directory becomes complete, then is read back as the
  // updater will read it.
  const std::string manifest_path = JoinPath(*staging, kManifestFileName);
  if (Status written = c_.system.files().WriteFile(manifest_path, *body); !written.ok()) {
    return Stop("cannot write the manifest: " + written.error());
  }
  if (Status copied = c_.system.files().CopyFile(installation->executable_path,
                                                 JoinPath(*staging, kUpdaterFileName));
      !copied.ok()) {
    return Stop("cannot copy the updater: " + copied.error());
  }
  Result<std::string> stored =
      c_.system.files().ReadFilePrefix(manifest_path, kMaxManifestBytes + 1);
  if (!stored.ok()) return Stop("cannot read the manifest back: " + stored.error());
  Result<ValidManifest> again =
      ValidateManifest(*stored, c_.running_version, c_.trust, c_.system.crypto());
  if (!again.ok()) return Stop("the stored manifest is not valid: " + again.error());

  c_.log("zarn: update check: " + again->manifest.version + " is staged in " + *staging);
  return PendingUpdate{.version = again->manifest.version,
                       .staging_dir = *staging,
                       .size = static_cast<std::uint64_t>(again->manifest.size),
                       .sha256 = again->digest,
                       .install_dir = installation->dir,
                       .executable_path = installation->executable_path,
                       .handed_off = false};
}

}  // namespace

std::string ManifestUrl(std::string_view origin) {
  return std::string(origin) + "/downloads/update/" + std::string(kManifestFileName);
}

std::string InstallerUrl(std::string_view origin, std::string_view version) {
  return std::string(origin) + "/downloads/windows/" + std::string(version) + "/" +
         std::string(kInstallerFileName);
}

std::optional<PendingUpdate> CheckForUpdate(const UpdateCheckContext& context) {
  return Check(context).Run();
}

}  // namespace zarn
