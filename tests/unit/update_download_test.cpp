#include "windows_update/update_download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "update_test_support.h"

namespace zarn {
namespace {

// A body handed over in fixed steps, optionally breaking at its end.
class StepSource final : public ByteSource {
 public:
  StepSource(std::string data, std::size_t step, std::optional<std::string> error = std::nullopt)
      : data_(std::move(data)), step_(step), error_(std::move(error)) {}
  Result<std::size_t> Read(std::uint8_t* buffer, std::size_t capacity) override {
    largest_capacity = std::max(largest_capacity, capacity);
    const std::size_t n = std::min({capacity, step_, data_.size() - offset_});
    if (n == 0 && error_.has_value()) return Result<std::size_t>::Fail(*error_);
    std::memcpy(buffer, data_.data() + offset_, n);
    offset_ += n;
    return n;
  }
  std::size_t largest_capacity = 0;

 private:
  std::string data_;
  std::size_t step_;
  std::optional<std::string> error_;
  std::size_t offset_ = 0;
};

// Takes at most `per_write` bytes per call, as a slow disk may.
class RecordingFile final : public OutputFile {
 public:
  explicit RecordingFile(std::size_t per_write = SIZE_MAX) : per_write_(per_write) {}
  Result<std::size_t> Write(const std::uint8_t* data, std::size_t size) override {
    const std::size_t n = std::min(size, per_write_);
    bytes.append(reinterpret_cast<const char*>(data), n);
    return n;
  }
  Status Close() override {
    ++closes;
    return Status::Ok();
  }
  std::string bytes;
  int closes = 0;

 private:
  std::size_t per_write_;
};

std::string Body(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 31 + 7) % 251);
  return body;
}

const std::string kInstaller = Body(200'000);  // a little over three 64 KiB reads

struct DownloadCase {
  std::string name;
  std::string sent;
  std::size_t step;
  std::optional<std::string> read_error;
  std::string expected_error;  // empty: success
  std::size_t bytes_on_disk;   // what was written before the end
};

std::string WithByteChanged(std::string data, std::size_t at) {
  data[at] = static_cast<char>(data[at] ^ 0x01);
  return data;
}

class DownloadInstallerTest : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(DownloadInstallerTest, AcceptsOnlyTheExactSignedBytes) {
  const DownloadCase& c = GetParam();
  StepSource body(c.sent, c.step, c.read_error);
  RecordingFile file(/*per_write=*/10'000);
  const Status result = DownloadInstaller(body, file, kInstaller.size(),
                                          testing::Sha256Of(kInstaller), testing::Crypto());
  if (c.expected_error.empty()) {
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(file.bytes, kInstaller);
  } else {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.expected_error);
    EXPECT_EQ(file.bytes, c.sent.substr(0, c.bytes_on_disk));
  }
  EXPECT_EQ(file.closes, 1);
  EXPECT_EQ(body.largest_capacity, 65536u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadInstallerTest,
    ::testing::Values(DownloadCase{"Exact", kInstaller, 65536, std::nullopt, "", 0},
                      DownloadCase{"ExactInSmallSteps", kInstaller, 999, std::nullopt, "", 0},
                      // The excess byte arrives alone: everything before it is on disk, it is not.
                      DownloadCase{"OneByteTooLongInItsOwnRead", kInstaller + "x", 1000,
                                   std::nullopt, "Unexpected installer size", kInstaller.size()},
                      // The excess arrives inside a read: none of that read is written.
                      DownloadCase{"OneByteTooLongInsideARead", kInstaller + "x", 65536,
                                   std::nullopt, "Unexpected installer size", 3 * 65536},
                      DownloadCase{"OneByteChanged", WithByteChanged(kInstaller, 123'456), 65536,
                                   std::nullopt, "Installer verification failed", 200'000},
                      DownloadCase{"EarlyClose", kInstaller.substr(0, 150'000), 65536, std::nullopt,
                                   "Installer verification failed", 150'000},
                      DownloadCase{"TransportErrorReported", kInstaller.substr(0, 150'000), 65536,
                                   std::string("connection reset"), "connection reset", 150'000}),
    [](const auto& param_info) { return param_info.param.name; });

class VerifyInstallerFileTest : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(VerifyInstallerFileTest, AppliesTheSameRulesToAnOpenFile) {
  const DownloadCase& c = GetParam();
  StepSource file(c.sent, c.step, c.read_error);
  const Status result = VerifyInstallerFile(file, kInstaller.size(), testing::Sha256Of(kInstaller),
                                            testing::Crypto());
  if (c.expected_error.empty()) {
    EXPECT_TRUE(result.ok()) << result.error();
  } else {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.expected_error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyInstallerFileTest,
    ::testing::Values(DownloadCase{"Exact", kInstaller, 65536, std::nullopt, "", 0},
                      DownloadCase{"Longer", kInstaller + "x", 65536, std::nullopt,
                                   "Unexpected installer size", 0},
                      DownloadCase{"Changed", WithByteChanged(kInstaller, 0), 65536, std::nullopt,
                                   "Installer verification failed", 0},
                      DownloadCase{"Shorter", kInstaller.substr(1), 65536, std::nullopt,
                                   "Installer verification failed", 0}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(DownloadInstallerTest, WritesNothingWhenTheBytesCannotBeHashed) {
  testing::UnavailableCrypto unavailable;
  StepSource body(kInstaller, 65536);
  RecordingFile file;
  EXPECT_EQ(
      DownloadInstaller(body, file, kInstaller.size(), testing::Sha256Of(kInstaller), unavailable)
          .error(),
      "the installer cannot be hashed: the library is missing");
  EXPECT_TRUE(file.bytes.empty());
  StepSource on_disk(kInstaller, 65536);
  EXPECT_FALSE(
      VerifyInstallerFile(on_disk, kInstaller.size(), testing::Sha256Of(kInstaller), unavailable)
          .ok());
}

TEST(DownloadInstallerTest, ComparesTheWholeDigest) {
  std::array<std::uint8_t, 32> digest = testing::Sha256Of(kInstaller);
  digest[31] ^= 0x80;
  StepSource body(kInstaller, 65536);
  RecordingFile file;
  EXPECT_EQ(DownloadInstaller(body, file, kInstaller.size(), digest, testing::Crypto()).error(),
            "Installer verification failed");
}

}  // namespace
}  // namespace zarn
