#include "door/challenge/challenge_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "common/dos_names.h"
#include "common/fd_io.h"
#include "common/file_replace.h"
#include "common/regular_file.h"
#include "door/challenge/challenge_context.h"
#include "door/challenge/challenge_status.h"

namespace kestrine::challenge {

namespace {

constexpr auto kRecordSize = static_cast<off_t>(kChallengeRecordSize);

UniqueFd OpenReadWrite(const std::filesystem::path& path, FileError* error) {
  UniqueFd fd;
  if (int number = OpenRegularFile(path, O_RDWR, fd); number != 0 && error != nullptr) *error = FileError{number, path};
  return fd;
}

off_t FileLength(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return 0;
  return info.st_size;
}

}  // namespace

std::optional<ChallengeFile> ChallengeFile::Open(const std::filesystem::path& dataDir, FileError* error) {
  UniqueFd fd = OpenReadWrite(FindDosFile(dataDir, kChallengeFileName), error);
  if (!fd) return std::nullopt;
  return ChallengeFile(std::move(fd));
}

void ChallengeFile::Close() { fd_.reset(); }

int ChallengeFile::RecordCount() const {
  if (!fd_) return 0;
  off_t records = FileLength(fd_.get()) / kRecordSize;
  return records > kMaxChallengeRecords ? kMaxChallengeRecords : static_cast<int>(records);
}

bool ChallengeFile::ReadNext(ChallengeRecord& record) {
  if (!fd_ || next_ >= kMaxChallengeRecords) return false;
  ChallengeRecordBytes bytes{};
  if (ReadAllAt(fd_.get(), bytes.data(), bytes.size(), next_ * kRecordSize) != 0) return false;
  record = DecodeChallengeRecord(bytes.data());
  ++next_;
  return true;
}

void ChallengeFile::WriteAt(int recordNumber, const ChallengeRecord& record) {
  ChallengeRecordBytes bytes = EncodeChallengeRecord(record);
  // Errors on this file after opening are not reported.
  (void)WriteAllAt(fd_.get(), bytes.data(), bytes.size(), recordNumber * kRecordSize);
}

void ChallengeFile::RewriteLast(const ChallengeRecord& record) {
  if (!fd_ || next_ == 0) return;
  WriteAt(next_ - 1, record);
}

bool ChallengeFile::Append(const ChallengeRecord& record) {
  if (!fd_) return false;
  int count = RecordCount();
  if (count >= kMaxChallengeRecords) return false;
  WriteAt(count, record);
  return true;
}

ChallengeFile OpenChallengeFileOrStop(ChallengeContext& context) {
  FileError error;
  std::optional<ChallengeFile> file = ChallengeFile::Open(context.dataDir, &error);
  if (!file) {
    context.stopForMissingFile(error);
    // A stop that returned would leave the screens without their file: end the program.
    throw std::logic_error("the missing challenge file did not stop the door");
  }
  return std::move(*file);
}

RewriteResult RewriteChallengeFile(const std::filesystem::path& dataDir, FileError* error) {
  std::filesystem::path path = FindDosFile(dataDir, kChallengeFileName);
  UniqueFd fd = OpenReadWrite(path, error);
  if (!fd) return RewriteResult::NotOpened;

  // The records are copied as raw bytes so that every kept one comes back exactly as it was.
  std::string kept;
  off_t count = FileLength(fd.get()) / kRecordSize;
  ChallengeRecordBytes bytes{};
  bool readWhole = true;
  for (off_t i = 0; i < count && readWhole; ++i) {
    readWhole = ReadAllAt(fd.get(), bytes.data(), bytes.size(), i * kRecordSize) == 0;
    if (readWhole && !ChallengeStatus::Decode(bytes[kStatusOffset]).IsFinished()) {
      kept.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  }
  const int readError = readWhole ? 0 : EIO;
  fd.reset();
  // A copy made from a file that could not be read to its end would lose the rest.
  if (!readWhole) {
    if (error != nullptr) *error = FileError{readError, path};
    return RewriteResult::NotReplaced;
  }
  if (FileError failed = ReplaceFileContents(path, kept)) {
    if (error != nullptr) *error = failed;
    return RewriteResult::NotReplaced;
  }
  return RewriteResult::Rewritten;
}

}  // namespace kestrine::challenge
