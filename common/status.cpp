/*
 * Gives system error numbers a kind and a wording, and builds the failures that carry them.
 * FromErrorNumber sorts a number through CodeOfErrorNumber and hands both to Failure; Text later
 * words the number kept there, so callers can branch on the kind without losing the exact cause.
 */
#include "common/status.h"

#include <cerrno>
#include <cstring>

#include "common/path_text.h"

namespace kestrine {

std::string ErrorNumberText(int error) {
  // These two borrow ENOTSUP and EDOM, so they are caught before strerror, which would word them
  // as the system does.
  if (error == kNotRegularFile) return "not a regular file";
  if (error == kNotAGameFile) return "not a data file of the game's directory";
  return std::strerror(error);
}

StatusCode CodeOfErrorNumber(int error) {
  switch (error) {
    case 0: return StatusCode::Ok;
    case ENOENT:
    case ENOTDIR: return StatusCode::NotFound;
    case EWOULDBLOCK:
    case ETIMEDOUT:
    case EBUSY: return StatusCode::Busy;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return StatusCode::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case kNotRegularFile:
    case kNotAGameFile: return StatusCode::NotPermitted;
    case EBADMSG: return StatusCode::Damaged;
    default: return StatusCode::Io;
  }
}

Status Status::FromErrorNumber(int error, std::filesystem::path path, std::string_view operation) {
  if (error == 0) return {};
  return Failure(CodeOfErrorNumber(error), error, std::move(path), operation);
}

Status Status::Failure(StatusCode code, int error, std::filesystem::path path, std::string_view operation) {
  Status status;
  // A failure must never read as ok(): a Result built from such a status would throw.
  status.code_ = code == StatusCode::Ok ? StatusCode::Io : code;
  status.error_ = error;
  status.path_ = std::move(path);
  status.operation_ = operation;
  return status;
}

Status Status::About(std::filesystem::path path, std::string_view operation) const {
  if (ok()) return {};
  Status status = *this;
  status.path_ = std::move(path);
  status.operation_ = operation;
  return status;
}

std::string Status::Text() const {
  if (ok()) return {};
  std::string text = path_.empty() ? std::string() : PathText(path_) + ": ";
  if (!operation_.empty()) text += operation_ + ": ";
  // Failure accepts error 0, so a path "a.dat" with the operation "find" then reads "a.dat: find:
  // failed".
  return text + (error_ != 0 ? ErrorNumberText(error_) : std::string("failed"));
}

}  // namespace kestrine
