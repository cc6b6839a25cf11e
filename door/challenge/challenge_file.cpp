#include "door/challenge/challenge_file.h"

#include <fcntl.h>

#include "common/damaged_copy.h"
#include "common/dos_names.h"
#include "common/file_io.h"
#include "common/file_replace.h"
#include "door/challenge/challenge_status.h"

namespace kestrine::challenge {

namespace {

// The file's whole records, in one read: a file of 32767 of them was otherwise 65536 system
// calls. The file is opened for writing too, so that one the door could not write is found
// before a step would need it.
Result<OpenFile> OpenForSteps(FileSystem& files, const std::filesystem::path& path) {
  return files.Open(path, O_RDWR);
}

Result<std::string> ReadWholeRecords(FileSystem& files, Result<OpenFile> file) {
  if (!file.ok()) return file.status();
  Result<FileInfo> info = files.Info(*file);
  if (!info.ok()) return info.status();
  std::string records(static_cast<std::size_t>(info->size / kChallengeRecordSize) * kChallengeRecordSize, '\0');
  if (Status read = ReadAllAt(files, *file, records.data(), records.size(), 0); !read.ok()) return read;
  return records;
}

}  // namespace

std::filesystem::path ChallengeFilePath(FileSystem& files, const std::filesystem::path& dataDir) {
  return FindDosFile(files, dataDir, kChallengeFileName);
}

Result<ChallengeFile> ChallengeFile::Open(FileSystem& files, const std::filesystem::path& dataDir) {
  ChallengeFile file(files, ChallengeFilePath(files, dataDir));
  if (Status read = file.Reload(); !read.ok()) return read;
  return file;
}

Result<ChallengeFile> ChallengeFile::ReadAsItIs(FileSystem& files, const std::filesystem::path& dataDir) {
  ChallengeFile file(files, ChallengeFilePath(files, dataDir));
  Result<std::string> bytes = ReadFileBytes(files, file.path_);
  if (!bytes.ok()) return bytes.status();
  file.records_ = std::move(*bytes);
  return file;
}

ChallengeFile ChallengeFile::WithBytes(std::string bytes) const {
  ChallengeFile file(*files_, path_);
  file.records_ = std::move(bytes);
  return file;
}

Status ChallengeFile::Reload() {
  // Another node's end of call may have put a new file in the old one's place.
  Result<std::string> records = ReadWholeRecords(*files_, OpenForSteps(*files_, path_));
  if (!records.ok()) return records.status();
  records_ = std::move(*records);
  return {};
}

ChallengeRecord ChallengeFile::RecordAt(std::size_t index) const {
  return DecodeChallengeRecord(reinterpret_cast<const uint8_t*>(RecordBytes(index).data()));
}

std::string_view ChallengeFile::RecordBytes(std::size_t index) const {
  return std::string_view(records_).substr(index * kChallengeRecordSize, kChallengeRecordSize);
}

Result<bool> ChallengeFile::FindLastAgain(const std::function<bool(const ChallengeRecord&)>& same) {
  if (next_ == 0) return false;
  if (Status read = Reload(); !read.ok()) return read;
  const int count = RecordCount();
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

int ChallengeFile::RecordCount() const {
  const std::size_t records = WholeRecordCount();
  return records > kMaxChallengeRecords ? kMaxChallengeRecords : static_cast<int>(records);
}

std::size_t ChallengeFile::WholeRecordCount() const { return records_.size() / kChallengeRecordSize; }

bool ChallengeFile::ReadNext(ChallengeRecord& record) {
  if (next_ >= RecordCount()) return false;
  record = RecordAt(next_);
  ++next_;
  return true;
}

void ChallengeFile::Took(int recordNumber, const ChallengeRecord& record) {
  const ChallengeRecordBytes bytes = EncodeChallengeRecord(record);
  const std::size_t at = static_cast<std::size_t>(recordNumber) * kChallengeRecordSize;
  if (at + kChallengeRecordSize <= records_.size()) {
    records_.replace(at, kChallengeRecordSize, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } else if (at == records_.size()) {
    records_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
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

std::filesystem::path ChallengeBackupPath(FileSystem& files, const std::filesystem::path& dataDir) {
  return ChallengeBackupBeside(files, ChallengeFilePath(files, dataDir));
}

std::filesystem::path ChallengeBackupBeside(FileSystem& files, const std::filesystem::path& challengeFile) {
  return FindDosFile(files, RealPath(challengeFile).parent_path(), kChallengeBackupName);
}

Rewrite RewriteChallengeFile(FileSystem& files, const std::filesystem::path& dataDir, const DateTime& now,
                             std::filesystem::path* keptBackup) {
  const std::filesystem::path path = ChallengeFilePath(files, dataDir);
  // The records are copied as raw bytes so that every kept one comes back exactly as it was.
  // A copy made from a file that could not be read to its end would lose the rest.
  Result<OpenFile> file = OpenForSteps(files, path);
  if (!file.ok()) return {false, file.status()};
  Result<std::string> records = ReadWholeRecords(files, std::move(file));
  if (!records.ok()) return {true, records.status()};
  std::string unfinished = UnfinishedChallengeRecords(*records);
  // A whole file with nothing finished in it is what its copy would be: it stays unwritten,
  // and the end of a call costs the other nodes no replacement.
  if (unfinished.size() == records->size()) {
    const Result<FileInfo> info = files.PathInfo(path, true);
    if (info.ok() && info->kind == FileKind::Regular && info->size == records->size()) return {true, {}};
  }
  // The piece of a record at the end of a damaged file is left out of the copy: it is kept
  // aside first.
  Result<std::optional<std::filesystem::path>> kept = KeepCopyUnlessWholeRecords(
      files, path, kChallengeRecordSize, [&] { return ChallengeBackupBeside(files, path); }, now);
  if (!kept.ok()) return {true, kept.status()};
  if (*kept && keptBackup != nullptr) *keptBackup = **kept;
  return {true, ReplaceFileContents(files, path, unfinished)};
}

}  // namespace kestrine::challenge
