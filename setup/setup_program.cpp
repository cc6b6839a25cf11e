/*
 * Runs the sysop's dialogue from the introduction to the saved configuration. RunSetup shows the
 * introduction and checks that the configuration can be replaced, then gathers the answers in
 * order into one SetupAnswers and hands it to WriteDoorConfig after the last. Each answer comes
 * through ReadAnswer, and the numeric ones are asked again until their check accepts them. A file
 * error or the end of input leaves by throwing SetupStopped, so the questions need no error
 * returns.
 */
#include "setup/setup_program.h"

#include <optional>

#include "common/ascii.h"
#include "common/door_config.h"
#include "common/dos_names.h"
#include "common/file_io.h"
#include "setup/answer_checks.h"
#include "setup/safe_ansi.h"
#include "setup/screen_codes.h"

namespace kestrine::setup {
namespace {

// Column and row count from 1, as CursorTo takes them. The answer starts where the prompt ends, so
// the prompt's closing spaces set the gap.
struct Question {
  int column;
  int row;
  std::string_view prompt;
};

constexpr Question kBbsName{10, 10, "Please Enter Your BBS Name     ->  "};
constexpr Question kDropFileDir{3, 12, "Enter the directory with the DORINFO1.DEF File    ->  "};
constexpr Question kPort{5, 14, "Enter the COMM port number to be used (1-4)  ->  "};
// The widest prompt: 74 characters from column 1, so the answer starts in column 75 and has six of
// the 80 columns left.
constexpr Question kLimit{1, 16, "Enter the Maximum Time allowed to player in one day  (30 Recommended) ->  "};
constexpr Question kMoney{1, 18, "Enter Money Given to NEW PLAYERS (500 Recommended) ->  "};
constexpr Question kLocked{1, 5, "Do you have a LOCKED COM PORT? -> Y/N "};
// Row 10 is free again, since AskLocked clears the screen before this is asked.
constexpr Question kSpeed{1, 10, "PLEASE ENTER THE SPEED THAT MODEM IS LOCKED AT  -> "};
constexpr std::string_view kFinished = "SAVING DATA.........FINISHED....ENJOY";

// Stops the run with the file error as the sysop reads it, its number the exit code.
[[noreturn]] void StopForFileError(const Status& failed, std::string_view fileName) {
  // A failed status without a number counts as EIO, so that the exit code is not 0, which would
  // mean success.
  const int error = failed.errorNumber() != 0 ? failed.errorNumber() : EIO;
  throw SetupStopped(error,
                     "File error " + std::to_string(error) + " (" + ErrorNumberText(error) + ") on " + std::string(fileName));
}

std::string ReadAnswer(SetupConsole& console) {
  std::optional<std::string> line = console.ReadLine();
  // An empty line is still an answer; only the missing value means that the input has ended.
  if (!line) {
    throw SetupStopped(kEndOfInputExitCode,
                       std::string("End of input: setup stopped, ") + kConfigFileName + " left as it was");
  }
  return *line;
}

void ShowIntroduction(SetupConsole& console, FileSystem& files, const std::filesystem::path& dir) {
  Result<std::string> text = ReadFileBytes(files, FindDosFile(files, dir, kIntroductionFileName));
  if (!text.ok()) StopForFileError(text.status(), kIntroductionFileName);
  console.Write(SafeScreenText(*text));
}

// A FIFO, a device or a directory where the configuration goes could never be replaced.
Status CanBeReplaced(FileSystem& files, const std::filesystem::path& path) {
  Result<FileInfo> there = files.PathInfo(path, true);
  if (!there.ok()) return there.status();
  if (there->kind == FileKind::Directory) return Status::FromErrorNumber(EISDIR, path, "replace");
  if (there->kind == FileKind::Other) return Status::FromErrorNumber(kNotRegularFile, path, "replace");
  return {};
}

std::string AskText(SetupConsole& console, const Question& question) {
  console.Write(CursorTo(question.column, question.row) + std::string(kPromptColour) +
                std::string(question.prompt) + std::string(kAnswerColour));
  return ReadAnswer(console);
}

// How a numeric question is asked again after the bell.
enum class Repeat {
  kInAnswerColour,  // the prompt is rewritten in the green still selected
  kInPromptColour,  // magenta again, then green for the answer
};

std::string AskNumber(SetupConsole& console, const Question& question, bool (*valid)(std::string_view),
                      Repeat repeat) {
  std::string answer = AskText(console, question);
  // Ends with a valid answer or with ReadAnswer throwing, so piped input that runs out cannot loop
  // here.
  while (!valid(answer)) {
    std::string again(kBell);
    again += CursorTo(question.column, question.row);
    if (repeat == Repeat::kInPromptColour) again += kPromptColour;
    again += question.prompt;
    // Must follow the prompt, which leaves the cursor where the old answer began: the port's
    // prompt fills columns 5 to 53, so the erasing starts at 54.
    again += kEraseToEndOfLine;  // the refused answer goes
    if (repeat == Repeat::kInPromptColour) again += kAnswerColour;
    console.Write(again);
    answer = ReadAnswer(console);
  }
  return answer;
}

// The answer is typed in the prompt's colour; anything but Y or N asks again on a clear screen.
bool AskLocked(SetupConsole& console) {
  for (;;) {
    console.Write(std::string(kClearScreen) + CursorTo(kLocked.column, kLocked.row) +
                  std::string(kPromptColour) + std::string(kLocked.prompt));
    std::string answer = ReadAnswer(console);
    // Only the first character counts, so "yes" gives Y. An empty answer becomes a zero byte,
    // which matches neither letter and asks again.
    char first = answer.empty() ? '\0' : AsciiUpper(answer[0]);
    if (first == 'Y') return true;
    if (first == 'N') return false;
  }
}

}  // namespace

void RunSetup(SetupConsole& console, FileSystem& files, const std::filesystem::path& dir) {
  console.Write(kClearScreen);
  ShowIntroduction(console, files, dir);
  // Said before the sysop answers anything.
  if (Status replaceable = CanBeReplaced(files, FindDosFile(files, dir, kConfigFileName)); !replaceable.ok()) {
    StopForFileError(replaceable, kConfigFileName);
  }

  SetupAnswers answers;
  answers.bbsName = AskText(console, kBbsName);
  answers.dropFileDir = AskText(console, kDropFileDir);
  answers.port = AskNumber(console, kPort, IsValidPort, Repeat::kInAnswerColour);
  answers.limit = AskNumber(console, kLimit, IsValidNonZero, Repeat::kInPromptColour);
  answers.startingMoney = AskNumber(console, kMoney, IsValidNonZero, Repeat::kInPromptColour);
  // After N no speed is asked and lockedSpeed keeps its initial value; after Y piped input needs
  // one more line.
  if (AskLocked(console)) answers.lockedSpeed = AskNumber(console, kSpeed, IsValidNonZero, Repeat::kInPromptColour);

  if (Status written = WriteDoorConfig(files, dir, answers); !written.ok()) StopForFileError(written, kConfigFileName);
  console.Write(std::string(kFinishedColour) + CursorTo(10, 20) + std::string(kFinished) +
                std::string(kNormalColour) + "\r\n");
}

void ReportStop(SetupConsole& console, const SetupStopped& stop) {
  // The normal colour comes first, since the stop may fall while a question's colour is still
  // selected.
  console.Write(std::string(kNormalColour) + "\r\n" + stop.what() + "\r\n");
}

}  // namespace kestrine::setup
