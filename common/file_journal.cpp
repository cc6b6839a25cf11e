#include "common/file_journal.h"

#include <fcntl.h>

#include <cerrno>
#include <string_view>

#include "common/ascii.h"
#include "common/file_io.h"
#include "common/file_replace.h"

namespace kestrine {
namespace {

namespace fs = std::filesystem;

// "KESTSTP3", the direction (F: finish it, B: undo it), the count of writes, then each write:
// 1 for one at an offset (then the offset) or 0 for a whole file, the file's name in the
// journal's directory, the bytes, and what they cover: for a write at an offset the file's
// size and the bytes there, for a whole file 1 and its bytes, or 0 when there was none.
// Numbers are little-endian, 8 bytes each. The earlier forms are still read, each file an
// absolute path: "KESTSTP2", laid out as this one (a door that reads it takes a name as a path
// of its own working directory, so this form has a mark of its own), and the first,
// "KESTSTEP", with neither direction nor what the writes cover, only ever finished.
constexpr std::string_view kMagic = "KESTSTP3";
constexpr std::string_view kSecondMagic = "KESTSTP2";
constexpr std::string_view kFirstMagic = "KESTSTEP";
constexpr uint64_t kDirectionOffset = 8;
constexpr char kFinish = 'F';
constexpr char kUndo = 'B';
// Far beyond any data file, and still a file offset.
constexpr uint64_t kFurthestOffset = uint64_t{1} << 40;

void PutNumber(std::string& out, uint64_t value) {
  // Lowest byte first: 258 becomes 02 01 followed by six zero bytes.
  for (int byte = 0; byte < 8; ++byte) out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size());
  out += text;
}

// Reads from the front of a journal's bytes, each taking false once they run out.
class JournalReader {
 public:
  explicit JournalReader(std::string_view bytes) : rest_(bytes) {}
  bool Number(uint64_t& value) {
    if (rest_.size() < 8) return false;
    value = 0;
    for (int byte = 7; byte >= 0; --byte) value = value << 8 | static_cast<uint8_t>(rest_[static_cast<std::size_t>(byte)]);
    rest_.remove_prefix(8);
    return true;
  }
  bool Flag(bool& value) {
    uint64_t number = 0;
    if (!Number(number) || number > 1) return false;
    value = number == 1;
    return true;
  }
  bool Text(std::string& text) {
    uint64_t size = 0;
    if (!Number(size) || size > rest_.size()) return false;
    text.assign(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return true;
  }
  bool Byte(char& value) {
    if (rest_.empty()) return false;
    value = rest_.front();
    rest_.remove_prefix(1);
    return true;
  }
  bool Starts(std::string_view magic) {
    if (!rest_.starts_with(magic)) return false;
    rest_.remove_prefix(magic.size());
    return true;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// names[i] is the name of entries[i]'s file in the journal's directory.
std::string EncodeJournal(const std::vector<FileStep::Entry>& entries, const std::vector<std::string>& names) {
  std::string bytes(kMagic);
  bytes.push_back(kFinish);
  PutNumber(bytes, entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FileStep::Entry& entry = entries[i];
    const StepWrite& write = entry.write;
    PutNumber(bytes, write.offset ? 1 : 0);
    if (write.offset) PutNumber(bytes, *write.offset);
    PutText(bytes, names[i]);
    PutText(bytes, write.bytes);
    if (write.offset) {
      PutNumber(bytes, entry.sizeBefore);
      PutText(bytes, entry.before.value_or(""));
    } else {
      PutNumber(bytes, entry.before ? 1 : 0);
      if (entry.before) PutText(bytes, *entry.before);
    }
  }
  return bytes;
}

struct Journal {
  bool undo = false;
  bool undoable = true;  // the first form holds nothing to undo with
  std::vector<FileStep::Entry> entries;
};

bool DecodeEntry(JournalReader& reader, bool withBefore, FileStep::Entry& entry) {
  bool atOffset = false;
  std::string file;
  if (!reader.Flag(atOffset)) return false;
  if (atOffset && !(reader.Number(entry.write.offset.emplace()) && *entry.write.offset <= kFurthestOffset)) {
    return false;
  }
  if (!reader.Text(file) || file.empty() || !reader.Text(entry.write.bytes)) return false;
  entry.write.file = file;
  if (!withBefore) return true;
  if (atOffset) return reader.Number(entry.sizeBefore) && reader.Text(entry.before.emplace());
  bool present = false;
  if (!reader.Flag(present)) return false;
  return !present || reader.Text(entry.before.emplace());
}

std::optional<Journal> DecodeJournal(std::string_view bytes) {
  JournalReader reader(bytes);
  Journal journal;
  if (reader.Starts(kMagic) || reader.Starts(kSecondMagic)) {
    char direction = 0;
    if (!reader.Byte(direction) || (direction != kFinish && direction != kUndo)) return std::nullopt;
    journal.undo = direction == kUndo;
  } else if (reader.Starts(kFirstMagic)) {
    journal.undoable = false;
  } else {
    return std::nullopt;
  }
  uint64_t count = 0;
  if (!reader.Number(count)) return std::nullopt;
  for (uint64_t i = 0; i < count; ++i) {
    FileStep::Entry entry;
    if (!DecodeEntry(reader, journal.undoable, entry)) return std::nullopt;
    journal.entries.push_back(std::move(entry));
  }
  if (!reader.AtEnd()) return std::nullopt;
  return journal;
}

Result<Journal> LoadJournal(FileSystem& files, const fs::path& path) {
  Result<std::string> bytes = ReadFileBytes(files, path);
  if (!bytes.ok()) return bytes.status();
  std::optional<Journal> journal = DecodeJournal(*bytes);
  if (!journal) return Status::Failure(StatusCode::Damaged, EBADMSG, path, "read");
  return std::move(*journal);
}

const char* const kNamedInTheJournal = "named in the journal";

// The place's file that path leads to (the real locations compared), if any.
const fs::path* FileLedTo(const JournalPlace& place, const fs::path& path) {
  const fs::path real = RealPath(path);
  for (const fs::path& file : place.files) {
    if (RealPath(file) == real) return &file;
  }
  return nullptr;
}

// The place's file a journal names: by its name in the directory, in any letter case as every
// data file is found; or, in a journal of an earlier form, by an absolute path that leads to
// it. A name of more than one component ("../x", "sub/x") is no file of the directory.
const fs::path* FileNamed(const JournalPlace& place, const fs::path& name) {
  if (name.is_absolute()) return FileLedTo(place, name);
  const std::string& text = name.native();
  if (text.find('/') != std::string::npos || text == "." || text == "..") return nullptr;
  for (const fs::path& file : place.files) {
    if (EqualsIgnoringAsciiCase(file.filename().native(), text)) return &file;
  }
  return nullptr;
}

// Whether a failure to read the journal is the journal's own (the door's user may not read
// it), which no later run would get past either, and not the disk's.
bool MayNotBeRead(const Status& failure) {
  return failure.errorNumber() == EACCES || failure.errorNumber() == EPERM;
}

// A journal as a completion finds it: none there, an unsound one (and why), or its writes
// with each file found in the place.
struct Found {
  bool there = false;
  Status unsound;
  Journal journal;
};

Result<Found> FindJournal(FileSystem& files, const JournalPlace& place) {
  Found found;
  Result<FileInfo> info = files.PathInfo(place.journal, false);
  if (!info.ok()) return info.status();
  if (info->kind == FileKind::Missing) return found;
  found.there = true;
  // The programs write a journal as a regular file; a link would have them write it where it
  // leads.
  if (info->kind != FileKind::Regular) {
    found.unsound = Status::FromErrorNumber(info->kind == FileKind::Directory ? EISDIR : kNotRegularFile,
                                            place.journal, "read");
    return found;
  }
  Result<Journal> read = LoadJournal(files, place.journal);
  if (!read.ok()) {
    if (read.status().code() != StatusCode::Damaged && !MayNotBeRead(read.status())) return read.status();
    found.unsound = read.status();
    return found;
  }
  // Every name is checked before anything is written.
  for (FileStep::Entry& entry : read->entries) {
    const fs::path* file = FileNamed(place, entry.write.file);
    if (file == nullptr) {
      found.unsound = Status::FromErrorNumber(kNotAGameFile, entry.write.file, kNamedInTheJournal);
      return found;
    }
    entry.write.file = *file;
  }
  found.journal = std::move(*read);
  return found;
}

// What completing the journal found comes to, its writes made.
JournalCompletion Prospect(const Found& found) {
  if (!found.there) return {};
  if (!found.unsound.ok()) return {JournalOutcome::Unsound, found.unsound};
  return {found.journal.undo ? JournalOutcome::Undone : JournalOutcome::Finished, {}};
}

// No end to cut the file back to.
constexpr uint64_t kKeepTheEnd = UINT64_MAX;

// How far a write in place got: a file that could not be opened was not changed.
struct InPlace {
  Status status;
  bool opened = false;
};

// bytes at offset, flushed; the file first cut back to cutTo, unless that is kKeepTheEnd.
InPlace WriteInPlace(FileSystem& files, const fs::path& path, uint64_t offset, std::string_view bytes,
                     uint64_t cutTo) {
  Result<OpenFile> file = files.Open(path, O_WRONLY);
  if (!file.ok()) return {file.status(), false};
  Status done = WriteAllAt(files, *file, bytes, offset);
  if (done.ok() && cutTo != kKeepTheEnd) done = files.Truncate(*file, cutTo);
  if (done.ok()) done = files.Sync(*file, SyncMode::Data);
  if (Status closed = files.Close(*file); done.ok()) done = closed;
  return {done, true};
}

// A whole file is replaced in one step, so one that failed is as it was; a write at an offset
// whose file was opened may have put some of its bytes.
InPlace Redo(FileSystem& files, const StepWrite& write) {
  if (!write.offset) return {ReplaceFileContents(files, write.file, write.bytes), false};
  return WriteInPlace(files, write.file, *write.offset, write.bytes, kKeepTheEnd);
}

// Puts back what the entry's write covered: the bytes there before and, where the write made
// the file longer, its old end (which also cuts a write that failed part way back to it).
Status PutBack(FileSystem& files, const FileStep::Entry& entry) {
  const StepWrite& write = entry.write;
  if (!write.offset) {
    if (entry.before) return ReplaceFileContents(files, write.file, *entry.before);
    return RemoveFileDurably(files, write.file);
  }
  const uint64_t end = *write.offset + write.bytes.size();
  const uint64_t cutTo = entry.sizeBefore < end ? entry.sizeBefore : kKeepTheEnd;
  return WriteInPlace(files, write.file, *write.offset, entry.before.value_or(""), cutTo).status;
}

// What a write at an offset covers now: the file's size and the bytes there.
Status ReadCovered(FileSystem& files, FileStep::Entry& entry) {
  const StepWrite& write = entry.write;
  if (!write.offset) {
    Result<FileInfo> info = files.PathInfo(write.file, true);
    if (!info.ok()) return info.status();
    if (info->kind == FileKind::Missing) return {};
    Result<std::string> bytes = ReadFileBytes(files, write.file);
    if (!bytes.ok()) return bytes.status();
    entry.before = std::move(*bytes);
    return {};
  }
  Result<OpenFile> file = files.Open(write.file, O_RDONLY);
  if (!file.ok()) return file.status();
  Result<FileInfo> info = files.Info(*file);
  if (!info.ok()) return info.status();
  entry.sizeBefore = info->size;
  const uint64_t offset = *write.offset;
  const uint64_t there = offset < info->size ? std::min<uint64_t>(write.bytes.size(), info->size - offset) : 0;
  std::string before(static_cast<std::size_t>(there), '\0');
  if (Status read = ReadAllAt(files, *file, before.data(), before.size(), offset); !read.ok()) return read;
  entry.before = std::move(before);
  return {};
}

Status MarkToUndo(FileSystem& files, const fs::path& journal) {
  return WriteInPlace(files, journal, kDirectionOffset, std::string_view(&kUndo, 1), kKeepTheEnd).status;
}

}  // namespace

Result<FileStep> FileStep::Begin(FileSystem& files, const JournalPlace& place, std::vector<StepWrite> writes) {
  std::vector<std::string> names;
  names.reserve(writes.size());
  for (const StepWrite& write : writes) {
    const fs::path* file = FileLedTo(place, write.file);
    if (file == nullptr) return Status::FromErrorNumber(kNotAGameFile, write.file, kNamedInTheJournal);
    names.push_back(file->filename().string());
  }
  std::vector<Entry> entries;
  entries.reserve(writes.size());
  for (StepWrite& write : writes) {
    Entry entry{std::move(write), 0, std::nullopt};
    if (Status read = ReadCovered(files, entry); !read.ok()) return read;
    entries.push_back(std::move(entry));
  }
  if (Status written = ReplaceFileContents(files, place.journal, EncodeJournal(entries, names)); !written.ok()) {
    return written;
  }
  return FileStep(files, place.journal, std::move(entries));
}

Status FileStep::Make() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (const InPlace made = Redo(files_, entries_[i].write); !made.status.ok()) {
      Undo(made.opened ? i + 1 : i);
      return made.status;
    }
  }
  return {};
}

Status FileStep::Commit() { return RemoveFileDurably(files_, journal_); }

void FileStep::Undo(std::size_t madeOrStarted) {
  // Marked first, so that a run stopped while it puts the bytes back is undone by the next
  // holder too, and never finished.
  // When even the mark cannot be written and the journal then cannot go, the next holder
  // finishes the step after all: the files still agree, and the failure says so.
  const Status marked = MarkToUndo(files_, journal_);
  for (std::size_t i = madeOrStarted; i-- > 0;) {
    if (Status back = PutBack(files_, entries_[i]); !back.ok() && undoFailure_.ok()) undoFailure_ = back;
  }
  if (undoFailure_.ok()) undoFailure_ = RemoveFileDurably(files_, journal_);
  if (undoFailure_.ok() || marked.ok()) return;
  undoFailure_ = marked;
}

Result<JournalCompletion> LookAtJournal(FileSystem& files, const JournalPlace& place) {
  Result<Found> found = FindJournal(files, place);
  if (!found.ok()) return found.status();
  return Prospect(*found);
}

Result<JournalCompletion> CompleteJournal(FileSystem& files, const JournalPlace& place) {
  Result<Found> found = FindJournal(files, place);
  if (!found.ok()) return found.status();
  const JournalCompletion prospect = Prospect(*found);
  if (prospect.outcome == JournalOutcome::None || prospect.outcome == JournalOutcome::Unsound) return prospect;
  const std::vector<FileStep::Entry>& entries = found->journal.entries;
  if (found->journal.undo) {
    for (std::size_t i = entries.size(); i-- > 0;) {
      if (Status back = PutBack(files, entries[i]); !back.ok()) return back;
    }
  } else {
    for (const FileStep::Entry& entry : entries) {
      if (Status made = Redo(files, entry.write).status; !made.ok()) return made;
    }
  }
  if (Status removed = RemoveFileDurably(files, place.journal); !removed.ok()) return removed;
  return prospect;
}

Result<std::vector<FileStep::Entry>> ReadJournal(FileSystem& files, const fs::path& journal) {
  Result<Journal> read = LoadJournal(files, journal);
  if (!read.ok()) return read.status();
  return std::move(read->entries);
}

}  // namespace kestrine
