#pragma once
// The challenge file: ChallengeRecords back to back, record 0 first, no header. Screens read
// it through one handle: the whole records read at once, then taken one by one; every write
// is a step of its own (step_journal.h) made under the files' lock (players::FilesLock) and
// told to the handle afterwards. Several nodes share the file: the end of each call replaces
// it without the finished challenges, so every step goes by the file as it is at that moment,
// read again under the lock, never by what an older reading held. The door never creates
// the file. kestrine-admin reads the same handle as the file is (ReadAsItIs) and walks its
// records with RecordAt.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/file_system.h"
#include "door/challenge/challenge_record.h"

namespace kestrine::challenge {

inline constexpr std::string_view kChallengeFileName = "kestchal.pok";
// A damaged challenge file (a length that is not a whole number of records) is kept under
// this name, beside the file's real location, before the end of a call rewrites it; a later
// one under a dated name beside it (common/damaged_copy.h).
inline constexpr std::string_view kChallengeBackupName = "KESTCHAL.BAK";
// Record numbers are 16-bit.
inline constexpr int kMaxChallengeRecords = 32767;

// The data directory's challenge file, its name matched in any case.
std::filesystem::path ChallengeFilePath(FileSystem& files, const std::filesystem::path& dataDir);

class ChallengeFile {
 public:
  // The challenge file of the data directory, which must be there and writable, with its
  // whole records read (under the files' lock, which the caller takes).
  static Result<ChallengeFile> Open(FileSystem& files, const std::filesystem::path& dataDir);
  // The challenge file of the data directory as it is, to show, check and change as a whole:
  // opened for reading only, so that one the door could not write is read all the same, and
  // every byte kept, the piece of a record at the end of a damaged file too.
  static Result<ChallengeFile> ReadAsItIs(FileSystem& files, const std::filesystem::path& dataDir);
  // The same file as a change that puts bytes in its place leaves it, without reading it again.
  ChallengeFile WithBytes(std::string bytes) const;

  // The next record, from record 0 on; false at the end of the file.
  [[nodiscard]] bool ReadNext(ChallengeRecord& record);
  // Under the files' lock: reads the file again as the other nodes left it and finds the
  // record ReadNext returned last, which is the one that same accepts: at its place, or
  // where another call's rewrite moved it (the first that same accepts). ReadNext goes on
  // after it. False when the file holds no such record: it is nobody's to write.
  Result<bool> FindLastAgain(const std::function<bool(const ChallengeRecord&)>& same);
  // The number of the record ReadNext returned (or FindLastAgain found) last; -1 before the
  // first.
  int LastReadNumber() const { return next_ - 1; }
  // Under the files' lock: reads the file again, so that RecordCount goes by the file as it
  // is now.
  Status Reload();
  // The whole records read, at most kMaxChallengeRecords.
  int RecordCount() const;
  // Every whole record read, those past kMaxChallengeRecords too, which no record number
  // reaches but which are in the file all the same.
  std::size_t WholeRecordCount() const;
  // The whole record at index (from 0, below WholeRecordCount), and its bytes as read.
  ChallengeRecord RecordAt(std::size_t index) const;
  std::string_view RecordBytes(std::size_t index) const;
  // The bytes read (by Open, only the whole records), with the steps' writes since.
  const std::string& bytes() const { return records_; }
  // A step has put the record at recordNumber (one past the last: appended it).
  void Took(int recordNumber, const ChallengeRecord& record);

  const std::filesystem::path& path() const { return path_; }

 private:
  ChallengeFile(FileSystem& files, std::filesystem::path path) : files_(&files), path_(std::move(path)) {}

  FileSystem* files_;
  std::filesystem::path path_;
  int next_ = 0;  // the record number ReadNext reads
  // The bytes as the last reading found them, with the steps' writes since.
  std::string records_;
};

// The whole records of a challenge file's bytes without the finished ones (status above 20),
// each kept one byte for byte and in order.
std::string UnfinishedChallengeRecords(std::string_view records);

// Where the data directory's challenge file is kept when it is damaged.
std::filesystem::path ChallengeBackupPath(FileSystem& files, const std::filesystem::path& dataDir);
// The same for the challenge file as ChallengeFilePath found it.
std::filesystem::path ChallengeBackupBeside(FileSystem& files, const std::filesystem::path& challengeFile);

struct [[nodiscard]] Rewrite {
  bool opened = false;  // false: the file could not be opened or read, and nothing was done
  Status status;        // why it was not rewritten; the old file is then whole
};

// Drops the finished records (status above 20), keeping every other one byte for byte and in
// order. The new copy replaces the old file in one step, so the old one is never lost. A
// damaged file is first copied to ChallengeBackupPath or, when that is an earlier copy, to a
// name dated now (where, into keptBackup when given); when that copy cannot be made the file
// is left alone.
Rewrite RewriteChallengeFile(FileSystem& files, const std::filesystem::path& dataDir, const DateTime& now,
                             std::filesystem::path* keptBackup = nullptr);

}  // namespace kestrine::challenge
