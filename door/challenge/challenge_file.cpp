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
  const std::filesystem::path path = FindDosFile(dataDir, kChallengeFileName);
  UniqueFd fd = OpenReadWrite(path, error);
  if (!fd) return std::nullopt;
  ChallengeFile file(std::move(fd), path);
  file.Load();
  return file;
}

void ChallengeFile::Reload() {
  // Another node's end of call may have put a new file in the old one's place.
  UniqueFd fd = OpenReadWrite(path_, nullptr);
  if (fd) fd_ = std::move(fd);
  if (fd_) Load();
}

ChallengeRecord ChallengeFile::RecordAt(int recordNumber) const {
  return DecodeChallengeRecord(
      reinterpret_cast<const uint8_t*>(records_.data() + static_cast<std::size_t>(recordNumber) * kChallengeRecordSize));
}

bool ChallengeFile::FindLastAgain(const std::function<bool(const ChallengeRecord&)>& same) {
  if (next_ == 0) return false;
  Reload();
  const int count = static_cast<int>(records_.size() / kChallengeRecordSize);
  if (next_ - 1 < count && same(RecordAt(next_ - 1))) return true;
  // Rewrites only drop finished records, so it can only have moved towards the start.
  for (int at = 0; at < count; ++at) {
    if (same(RecordAt(at))) {
      next_ = at + 1;
      return true;
    }
  }
  return false;
}

void ChallengeFile::Close() { fd_.reset(); }

void ChallengeFile::Flush() {
  // Like the writes, a failure here is not reported.
  if (fd_) (void)::fdatasync(fd_.get());
}

int ChallengeFile::RecordCount() const {
  if (!fd_) return 0;
  off_t records = FileLength(fd_.get()) / kRecordSize;
  return records > kMaxChallengeRecords ? kMaxChallengeRecords : static_cast<int>(records);
}

// The whole records, in one read: a file of 32767 of them was otherwise 65536 system calls.
void ChallengeFile::Load() {
  records_.resize(static_cast<std::size_t>(RecordCount()) * kChallengeRecordSize);
  if (ReadAllAt(fd_.get(), records_.data(), records_.size(), 0) != 0) records_.clear();
}

bool ChallengeFile::ReadNext(ChallengeRecord& record) {
  if (!fd_ || next_ >= kMaxChallengeRecords) return false;
  const std::size_t at = static_cast<std::size_t>(next_) * kChallengeRecordSize;
  if (at + kChallengeRecordSize > records_.size()) return false;
  record = DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(records_.data() + at));
  ++next_;
  return true;
}

void ChallengeFile::WriteAt(int recordNumber, const ChallengeRecord& record) {
  ChallengeRecordBytes bytes = EncodeChallengeRecord(record);
  // Errors on this file after opening are not reported.
  (void)WriteAllAt(fd_.get(), bytes.data(), bytes.size(), recordNumber * kRecordSize);
  const std::size_t at = static_cast<std::size_t>(recordNumber) * kChallengeRecordSize;
  if (at + kChallengeRecordSize <= records_.size()) {
    records_.replace(at, kChallengeRecordSize, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } else if (at == records_.size()) {
    records_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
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
  std::optional<ChallengeFile> file;
  {
    // Read unlocked when the lock cannot be had: what is read may be a moment old, no more,
    // and every write finds its record again under the lock.
    const std::optional<players::FilesLock::Hold> hold = context.holdFiles();
    file = ChallengeFile::Open(context.dataDir, &error);
  }
  if (!file) {
    context.stopForMissingFile(error);
    // A stop that returned would leave the screens without their file: end the program.
    throw std::logic_error("the missing challenge file did not stop the door");
  }
  return std::move(*file);
}

std::string UnfinishedChallengeRecords(std::string_view records) {
  std::string kept;
  kept.reserve(records.size());
  for (std::size_t at = 0; at + kChallengeRecordSize <= records.size(); at += kChallengeRecordSize) {
    if (!ChallengeStatus::Decode(static_cast<uint8_t>(records[at + kStatusOffset])).IsFinished()) {
      kept.append(records.substr(at, kChallengeRecordSize));
    }
  }
  return kept;
}

std::filesystem::path ChallengeBackupPath(const std::filesystem::path& dataDir) {
  return FindDosFile(RealPath(FindDosFile(dataDir, kChallengeFileName)).parent_path(), kChallengeBackupName);
}

RewriteResult RewriteChallengeFile(const std::filesystem::path& dataDir, FileError* error,
                                   std::filesystem::path* keptBackup) {
  std::filesystem::path path = FindDosFile(dataDir, kChallengeFileName);
  UniqueFd fd = OpenReadWrite(path, error);
  if (!fd) return RewriteResult::NotOpened;

  // The records are copied as raw bytes so that every kept one comes back exactly as it was;
  // the whole records are read in one read.
  std::string records(static_cast<std::size_t>(FileLength(fd.get()) / kRecordSize) * kChallengeRecordSize, '\0');
  const bool readWhole = ReadAllAt(fd.get(), records.data(), records.size(), 0) == 0;
  const int readError = readWhole ? 0 : EIO;
  fd.reset();
  // A copy made from a file that could not be read to its end would lose the rest.
  if (!readWhole) {
    if (error != nullptr) *error = FileError{readError, path};
    return RewriteResult::NotReplaced;
  }
  // The piece of a record at the end of a damaged file is left out of the copy: it is kept
  // aside first.
  const std::filesystem::path backup = ChallengeBackupPath(dataDir);
  bool keptCopy = false;
  if (FileError failed = KeepCopyUnlessWholeRecords(path, kChallengeRecordSize, backup, keptCopy)) {
    if (error != nullptr) *error = failed;
    return RewriteResult::NotReplaced;
  }
  if (keptCopy && keptBackup != nullptr) *keptBackup = backup;
  if (FileError failed = ReplaceFileContents(path, UnfinishedChallengeRecords(records))) {
    if (error != nullptr) *error = failed;
    return RewriteResult::NotReplaced;
  }
  return RewriteResult::Rewritten;
}

}  // namespace kestrine::challenge
