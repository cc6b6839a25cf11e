#pragma once
// Writes that belong together across files: a stake that leaves a bank in the player file and
// arrives in a challenge record. Before any of them is made, all of them go into a journal in
// one step, each with the bytes it will cover; then they are made, each checked and flushed;
// only when every one is on the disk is the journal removed (the commit). When a write fails,
// the journal is first marked to be undone and the bytes it covered are put back, so that the
// step is not made at all.
//
// A journal still there later belongs to a run killed, or stopped by a failure, in between:
// the next holder of the files finishes it (it makes its writes again: each puts the same
// bytes in the same place, so a write made twice does no harm) or, when it is marked so,
// undoes it.
//
// A journal names its files by their names in the directory it lies in, never by where that
// directory was: a copy of the directory, or one restored elsewhere, finishes its own files.
// Whoever completes one writes only to the files its place allows, and takes a journal that
// names anything else, or that is no journal at all, as unsound: none of its writes is made.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace kestrine {

// Where a journal lies, and the files its writes may touch: the data files of its directory,
// each as the programs find it there (a link among them is followed when it is written).
struct JournalPlace {
  std::filesystem::path journal;
  std::vector<std::filesystem::path> files;  // in the journal's directory
};

struct StepWrite {
  // Any path that leads to one of the place's files (its real location, say).
  std::filesystem::path file;
  // Where in the file the bytes go; no value: they replace the file's contents whole
  // (common/file_replace.h).
  std::optional<uint64_t> offset;
  std::string bytes;
};

class FileStep {
 public:
  // Reads what each write will cover and writes the journal in one step
  // (ReplaceFileContents): afterwards it is there whole, or not at all, and no data file has
  // changed. A write to a file that is none of the place's is refused (kNotAGameFile) before
  // anything is written.
  static Result<FileStep> Begin(FileSystem& files, const JournalPlace& place, std::vector<StepWrite> writes);

  FileStep(FileStep&&) = default;
  FileStep& operator=(FileStep&&) = delete;
  FileStep(const FileStep&) = delete;

  // Makes the writes in the order given, each flushed. When one fails the step is undone and
  // its failure returned; what was undone is then on the disk as it was before, or, when the
  // undo failed too (undoFailure), the journal stays to have the next holder undo it. A write
  // at an offset that failed part way is cut back.
  Status Make();
  // After Make: removes the journal. The step is made whatever this says; a journal that
  // cannot be removed is finished again, to the same bytes, by the next holder.
  Status Commit();

  // Why the step could not be undone after a failed write; success when it was, or when
  // nothing failed.
  const Status& undoFailure() const { return undoFailure_; }

  struct Entry {
    StepWrite write;
    // What the write covers before it is made: for a write at an offset the file's size and
    // the bytes there (fewer where the file is shorter); for a whole file its bytes, or none
    // when there is no file.
    uint64_t sizeBefore = 0;
    std::optional<std::string> before;
  };

 private:
  FileStep(FileSystem& files, std::filesystem::path journal, std::vector<Entry> entries)
      : files_(files), journal_(std::move(journal)), entries_(std::move(entries)) {}
  void Undo(std::size_t madeOrStarted);

  FileSystem& files_;
  std::filesystem::path journal_;
  std::vector<Entry> entries_;
  Status undoFailure_;
};

enum class JournalOutcome {
  None,      // no journal there
  Finished,  // its writes made again, and the journal removed
  Undone,    // it was marked to be undone: the bytes before it put back, and it removed
  Unsound,   // none of its writes made, and it left where it is: it is not for these files
};

struct JournalCompletion {
  JournalOutcome outcome = JournalOutcome::None;
  // Why an unsound journal is: its bytes are no journal (not whole, say: Damaged), it is no
  // regular file or may not be read, or it names a file that is none of the place's
  // (kNotAGameFile, the name as the journal gives it).
  Status unsound;
};

// Finishes, or undoes, what a stopped run left in the place's journal. An unsound one is
// told and left alone; a failure (a read of the journal that failed for a reason of the disk,
// a write that cannot be made) leaves it where it is for a later run.
Result<JournalCompletion> CompleteJournal(FileSystem& files, const JournalPlace& place);

// What CompleteJournal would do now were every write to succeed, with nothing written.
Result<JournalCompletion> LookAtJournal(FileSystem& files, const JournalPlace& place);

// The journal's writes, each file by the name the journal gives it, for a look at what a
// stopped step holds.
Result<std::vector<FileStep::Entry>> ReadJournal(FileSystem& files, const std::filesystem::path& journal);

}  // namespace kestrine
