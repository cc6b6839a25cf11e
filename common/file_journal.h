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
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace kestrine {

struct StepWrite {
  std::filesystem::path file;
  // Where in the file the bytes go; no value: they replace the file's contents whole
  // (common/file_replace.h).
  std::optional<uint64_t> offset;
  std::string bytes;
};

class FileStep {
 public:
  // Reads what each write will cover and writes the journal at path in one step
  // (ReplaceFileContents): afterwards it is there whole, or not at all, and no data file has
  // changed.
  static Result<FileStep> Begin(FileSystem& files, std::filesystem::path journal, std::vector<StepWrite> writes);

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
};

// Finishes, or undoes, what a stopped run left in the journal at path. A journal that cannot
// be read or is not whole (Damaged), or whose writes cannot be made, stays where it is.
Result<JournalOutcome> CompleteJournal(FileSystem& files, const std::filesystem::path& journal);

// The journal's writes, for a look at what a stopped step holds.
Result<std::vector<FileStep::Entry>> ReadJournal(FileSystem& files, const std::filesystem::path& journal);

}  // namespace kestrine
