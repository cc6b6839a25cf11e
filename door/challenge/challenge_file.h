#pragma once
// The challenge file: ChallengeRecords back to back, record 0 first, no header. Screens work
// through one handle: the whole file read in one read when it is opened, then sequential
// reads of those records, the record just read found again and rewritten in place, and
// appends. Several nodes share the file: the end of each call replaces it without the
// finished challenges, so every write goes through the file as it is at that moment, under
// the files' lock (players::FilesLock), never through what an older handle had open. The
// door never creates the file.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/file_error.h"
#include "common/unique_fd.h"
#include "door/challenge/challenge_record.h"

namespace kestrine::challenge {

inline constexpr std::string_view kChallengeFileName = "kestchal.pok";
// A damaged challenge file (a length that is not a whole number of records) is kept under
// this name, beside the file's real location, before the end of a call rewrites it.
inline constexpr std::string_view kChallengeBackupName = "KESTCHAL.BAK";
// Record numbers are 16-bit.
inline constexpr int kMaxChallengeRecords = 32767;

class ChallengeFile {
 public:
  // The challenge file of the data directory (its name in any case), for reading and
  // writing, its records read (under the files' lock, which the caller takes); nothing when
  // it cannot be opened, and then why in error when one is given.
  static std::optional<ChallengeFile> Open(const std::filesystem::path& dataDir, FileError* error = nullptr);

  // The next record, from record 0 on; false at the end of the file.
  bool ReadNext(ChallengeRecord& record);
  // Under the files' lock: reads the file again as the other nodes left it and finds the
  // record ReadNext returned last, which is the one that same accepts: at its place, or
  // where another call's rewrite moved it (the first that same accepts). ReadNext goes on
  // after it. False, and the record is nobody's to write, when the file holds no such record.
  bool FindLastAgain(const std::function<bool(const ChallengeRecord&)>& same);
  // Writes the whole record over the one ReadNext returned (or FindLastAgain found) last,
  // whose number this is (-1 before the first).
  void RewriteLast(const ChallengeRecord& record);
  int LastReadNumber() const { return next_ - 1; }
  // Under the files' lock: reads the file again, so that RecordCount and Append go by the
  // file as it is now.
  void Reload();
  // Writes the record after the last one; false when the file already holds the most records.
  bool Append(const ChallengeRecord& record);
  int RecordCount() const;
  // Puts what was written on the disk itself.
  void Flush();
  void Close();

 private:
  ChallengeFile(UniqueFd fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}
  void WriteAt(int recordNumber, const ChallengeRecord& record);
  void Load();
  ChallengeRecord RecordAt(int recordNumber) const;

  UniqueFd fd_;
  std::filesystem::path path_;
  int next_ = 0;  // the record number ReadNext reads
  // The records as the last reading found them, with this handle's own writes since.
  std::string records_;
};


struct ChallengeContext;
// The challenge file of the context's directory, or the door stopped through the context's
// stopForMissingFile.
ChallengeFile OpenChallengeFileOrStop(ChallengeContext& context);

enum class RewriteResult {
  Rewritten,
  NotOpened,    // the challenge file could not be opened; it is left as it was
  NotReplaced,  // reading it or writing the new copy failed; the old file is left whole
};

// The whole records of a challenge file's bytes without the finished ones (status above 20),
// each kept one byte for byte and in order.
std::string UnfinishedChallengeRecords(std::string_view records);

// Drops the finished records (status above 20), keeping every other one byte for byte and in
// order. The new copy replaces the old file in one step, so the old one is never lost. A
// damaged file is first copied to ChallengeBackupPath (where, into keptBackup when given); when
// that copy cannot be made the file is left alone. What went wrong goes to error when one is
// given.
RewriteResult RewriteChallengeFile(const std::filesystem::path& dataDir, FileError* error = nullptr,
                                   std::filesystem::path* keptBackup = nullptr);
// Where the data directory's challenge file is kept when it is damaged.
std::filesystem::path ChallengeBackupPath(const std::filesystem::path& dataDir);

}  // namespace kestrine::challenge
