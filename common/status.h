#pragma once
// How a fallible operation of any program reports: one status type and one result type, both
// of which must be looked at. A status names what failed (the file and the operation) and why
// (the system's error number), in a few kinds that the callers act on.
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace kestrine {

enum class StatusCode : uint8_t {
  Ok,
  NotFound,      // no such file, or nothing by that name in it
  Busy,          // held by another, or a wait that ran out
  NoSpace,       // the file system or the user's quota is full
  Io,            // any other failure of the system
  Damaged,       // what was read is not what the program writes
  NotPermitted,  // refused: permissions, a read-only file system, a name that is no regular file
};

// The error number for a name that is there but is no regular file (a FIFO, a device, a
// socket); a directory gives EISDIR.
inline constexpr int kNotRegularFile = ENOTSUP;
// The error number for a file that a step's journal names but that is none of the data files
// of the directory it lies in (common/file_journal.h): nothing is written to it. No system
// call on a file gives this number.
inline constexpr int kNotAGameFile = EDOM;

// What an error number means, in words ("No such file or directory", "not a regular file").
std::string ErrorNumberText(int error);

// The kind of failure an error number is.
StatusCode CodeOfErrorNumber(int error);

class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;

  // From a system error number; 0 is success.
  static Status FromErrorNumber(int error, std::filesystem::path path, std::string_view operation);
  // A failure of the given kind, with the error number that stands for it in words.
  static Status Failure(StatusCode code, int error, std::filesystem::path path, std::string_view operation);

  bool ok() const { return code_ == StatusCode::Ok; }
  StatusCode code() const { return code_; }
  int errorNumber() const { return error_; }
  const std::filesystem::path& path() const { return path_; }
  const std::string& operation() const { return operation_; }

  // The same failure told of another file and operation (the data file a temporary stood
  // for, say); success stays success.
  Status About(std::filesystem::path path, std::string_view operation) const;

  // "path: operation: reason", or "path: reason" without an operation; empty for success.
  // The path is shown as PathText shows it.
  std::string Text() const;

 private:
  StatusCode code_ = StatusCode::Ok;
  int error_ = 0;
  std::filesystem::path path_;
  std::string operation_;
};

// A value, or the status of why there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts, as in return value;
  Result(Status failure) : failure_(std::move(failure)) {  // NOLINT: so does a failure
    if (failure_.ok()) throw std::logic_error("a result without a value needs a failure");
  }

  bool ok() const { return value_.has_value(); }
  // Success when there is a value.
  const Status& status() const { return failure_; }

  T& value() & { return Checked(); }
  const T& value() const& { return const_cast<Result*>(this)->Checked(); }
  T&& value() && { return std::move(Checked()); }
  T* operator->() { return &Checked(); }
  const T* operator->() const { return &const_cast<Result*>(this)->Checked(); }
  T& operator*() & { return Checked(); }
  const T& operator*() const& { return const_cast<Result*>(this)->Checked(); }

 private:
  T& Checked() {
    if (!value_) throw std::logic_error("no value: " + failure_.Text());
    return *value_;
  }
  std::optional<T> value_;
  Status failure_;
};

}  // namespace kestrine
