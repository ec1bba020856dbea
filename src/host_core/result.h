// Small success-or-description values returned by platform calls.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zarn {

// A call that either succeeds or fails with the platform's own description
// (an operating-system message, a web-engine error text, ...).
class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Fail(std::string description) { return Status(std::move(description)); }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only meaningful when !ok().
  const std::string& error() const { return *error_; }

 private:
  Status() = default;
  explicit Status(std::string description) : error_(std::move(description)) {}
  std::optional<std::string> error_;
};

// A value or the description of why there is none.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  static Result Fail(std::string description) { return Result(Failed{std::move(description)}); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  T* operator->() { return &*value_; }
  const std::string& error() const { return error_; }
  Status status() const { return ok() ? Status::Ok() : Status::Fail(error_); }

 private:
  struct Failed {
    std::string description;
  };
  explicit Result(Failed failed) : error_(std::move(failed.description)) {}
  std::optional<T> value_;
  std::string error_;
};

}  // namespace zarn
