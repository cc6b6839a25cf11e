// The setup program as the sysop meets it: the real binary on a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/status.h"
#include "common/text_file.h"
#include "tests/support/caller_screen.h"
#include "tests/support/piped_run.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/real_files.h"

namespace kestrine {
namespace {

using testing::PtySession;
namespace fs = std::filesystem;

// Resets the colours, erases the screen and homes the cursor. The program's output starts with
// exactly these bytes, which lets the test of the introduction cut them off by length.
const std::string kClear = "\x1B[0m\x1B[2J\x1B[H";
const std::string kMagenta = "\x1B[0;35m";
const std::string kGreen = "\x1B[0;32m";
const std::string kBell = "\x07";
const std::string kErase = "\x1B[K";

// Takes the column first, while the escape sequence wants the row first: At(3, 12) gives row 12,
// column 3, written as 12;3 before the H.
std::string At(int column, int row) { return "\x1B[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

const std::string kNamePrompt = "Please Enter Your BBS Name     ->  ";
const std::string kDirPrompt = "Enter the directory with the DORINFO1.DEF File    ->  ";
const std::string kPortPrompt = "Enter the COMM port number to be used (1-4)  ->  ";
const std::string kLimitPrompt = "Enter the Maximum Time allowed to player in one day  (30 Recommended) ->  ";
const std::string kMoneyPrompt = "Enter Money Given to NEW PLAYERS (500 Recommended) ->  ";
const std::string kLockedPrompt = "Do you have a LOCKED COM PORT? -> Y/N ";
const std::string kSpeedPrompt = "PLEASE ENTER THE SPEED THAT MODEM IS LOCKED AT  -> ";

// A question as first asked: placed, in magenta, then green for the answer.
std::string Asked(int column, int row, const std::string& prompt) { return At(column, row) + kMagenta + prompt + kGreen; }

const std::string kAskName = Asked(10, 10, kNamePrompt);
const std::string kAskDir = Asked(3, 12, kDirPrompt);
const std::string kAskPort = Asked(5, 14, kPortPrompt);
const std::string kAskLimit = Asked(1, 16, kLimitPrompt);
const std::string kAskMoney = Asked(1, 18, kMoneyPrompt);
// Not built with Asked: the screen is cleared before the prompt is placed, and no green follows
// it, so the answer is typed in magenta.
const std::string kAskLocked = kClear + At(1, 5) + kMagenta + kLockedPrompt;
const std::string kAskSpeed = Asked(1, 10, kSpeedPrompt);
const std::string kFinished = "\x1B[0;1;32m" + At(10, 20) + "SAVING DATA.........FINISHED....ENJOY";

// Differs from what the tests answer in every line, so a file still equal to it was left alone,
// and one that was rewritten shows it.
const std::string kOldConfig = "Old BBS\r\nC:\\OLD \r\nCOM 2\r\nLIMIT 45\r\n750\r\n";

struct Question {
  std::string asked;   // as first shown
  std::string repeat;  // as shown after a refused answer
};

// In the order of asking: Converse matches turn i with entry i, so a run answered N has six turns
// and a run answered yes has seven. The first two have no repeat because text answers are not
// refused; give their turns no refused answers. The locked question comes back whole, its clear
// included and without a bell.
const Question kQuestions[] = {
    {kAskName, ""},
    {kAskDir, ""},
    // Rewritten in the green still selected, the refused answer erased.
    {kAskPort, kBell + At(5, 14) + kPortPrompt + kErase},
    {kAskLimit, kBell + At(1, 16) + kMagenta + kLimitPrompt + kErase + kGreen},
    {kAskMoney, kBell + At(1, 18) + kMagenta + kMoneyPrompt + kErase + kGreen},
    {kAskLocked, kAskLocked},
    {kAskSpeed, kBell + At(1, 10) + kMagenta + kSpeedPrompt + kErase + kGreen},
};

// One question's turn: the answers refused first, then the one taken.
struct Turn {
  std::string answer;
  std::vector<std::string> refused = {};
};

// Gives each test its own directory with the introduction in it, but does not start the program,
// so that a test can first change or remove files. Start then runs the program there, and Converse
// and ExitCode follow it to its end.
class SetupProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing sample is reported
    // here and not as a puzzling failure of the conversation.
    Result<std::string> sample =
        ReadFileBytes(::kestrine::testing::RealFiles(), std::string(KESTRINE_SOURCE_DIR) + "/sample/setup.pok");
    ASSERT_TRUE(sample.ok()) << "the distribution's introduction is missing";
    dir.Write("SETUP.POK", *sample);  // found whatever its letter case
  }

  // A second call destroys the earlier session before it makes the new one, which lets one test
  // run the program several times over the same directory.
  void Start() { session.emplace(KESTRINE_SETUP_BINARY, PtySession::Options{dir.path(), {}}); }

  // Plays the sysop: answers the questions in order. After each typed answer (echoed by
  // the terminal) the program must show exactly the next question, or the closing message
  // when the run is complete.
  void Converse(const std::vector<Turn>& turns, bool complete = true) {
    // The echo of the last answer, still unread when the next question is awaited. After the
    // answer 30 the program's output must be 30, a line end and the money question, with nothing
    // between them.
    std::string echo;
    for (std::size_t i = 0; i < turns.size(); ++i) {
      const Question& question = kQuestions[i];
      std::optional<std::string> shown = session->ReadUntil(question.asked);
      // A failed ASSERT returns from Converse only; the calling test goes on with its next
      // statement.
      ASSERT_TRUE(shown) << "question " << i << " never asked; shown instead:\n" << session->Unmatched();
      // Before the first question stands the introduction, whose text is not compared here.
      if (i > 0) {
        EXPECT_EQ(*shown, echo + question.asked) << "before question " << i;
      }
      for (const std::string& refused : turns[i].refused) {
        session->Write(refused + "\r");
        std::optional<std::string> again = session->ReadUntil(question.repeat);
        ASSERT_TRUE(again) << "no repeat after \"" << refused << "\":\n" << session->Unmatched();
        EXPECT_EQ(*again, refused + "\r\n" + question.repeat) << "after \"" << refused << "\"";
      }
      // The carriage return is the Enter key. The terminal hands it to the program as a line feed
      // and echoes it as a carriage return and a line feed, hence the longer ending kept in echo.
      session->Write(turns[i].answer + "\r");
      echo = turns[i].answer + "\r\n";
    }
    // The last answer has been sent, but its echo and whatever follows are still unread; the test
    // itself must wait for what it expects next.
    if (!complete) return;
    std::optional<std::string> closing = session->ReadUntil(kFinished);
    ASSERT_TRUE(closing) << session->Unmatched();
    EXPECT_EQ(*closing, echo + kFinished);
    EXPECT_EQ(ExitCode(), 0);
  }

  // ASSERT works only in a function that returns void, so a program that does not end is recorded
  // with EXPECT and given as -1, which lies outside the 0 to 255 of an exit status.
  int ExitCode() {
    std::optional<int> code = session->WaitForExit();
    EXPECT_TRUE(code) << "the program did not end";
    return code.value_or(-1);
  }

  // Declared before the session, so it is destroyed after it: the directory outlives the program's
  // session.
  testing::TempDir dir;
  std::optional<PtySession> session;
};

// The directory typed with a final backslash is stored with a space in its place, and N leaves out
// the LOCK line. With no file there before, the new one gets its name in lower case.
TEST_F(SetupProgramTest, ATypicalRunWritesTheFileTheDoorReads) {
  Start();
  Converse({{"Night Owl BBS"}, {"C:\\BBS\\"}, {"1"}, {"30"}, {"500"}, {"N"}});
  std::string screen = session->output().substr(0, session->output().find(kAskName));
  EXPECT_EQ(screen.substr(0, kClear.size()), kClear);
  EXPECT_NE(screen.find("THE KESTRINE POKER"), std::string::npos);
  EXPECT_NE(screen.find("\u2554\u2550\u2550"), std::string::npos) << "box characters shown as Unicode";
  // C9 is the code page 437 byte of the corner U+2554, whose UTF-8 form is E2 95 94, so finding it
  // would mean a byte went out unconverted.
  EXPECT_EQ(screen.find('\xC9'), std::string::npos) << "no raw code page 437 byte";
  EXPECT_EQ(dir.Read("kestrine.dat"), "Night Owl BBS\r\nC:\\BBS \r\nCOM 1\r\nLIMIT 30\r\n500\r\n");
  // The whole directory is compared, so a temporary file left behind by the save would fail the
  // test.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"SETUP.POK", "kestrine.dat"}));
}

// The file found in capitals is replaced under that same name, with no second one in lower case
// beside it. A directory without a final backslash is stored as typed, and a negative amount of
// money is accepted.
TEST_F(SetupProgramTest, ALockedPortAddsTheSixthLineAndReplacesTheOldFile) {
  dir.Write("KESTRINE.DAT", kOldConfig);
  Start();
  Converse({{"Night Owl BBS"}, {"C:\\BBS"}, {"4"}, {"120"}, {"-20"}, {"y"}, {"19200"}});
  EXPECT_EQ(dir.Read("KESTRINE.DAT"), "Night Owl BBS\r\nC:\\BBS\r\nCOM 4\r\nLIMIT 120\r\n-20\r\nLOCK 19200\r\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KESTRINE.DAT", "SETUP.POK"}));
}

// Of 300 characters typed 255 are stored, and an empty directory becomes an empty line. The port
// is stored as typed and not as a number: the answer with a leading space gives two spaces after
// COM. The word no counts as N.
TEST_F(SetupProgramTest, TextAnswersAreNeverRefusedAndKeepAtMost255Characters) {
  Start();
  Converse({{std::string(300, 'A')}, {""}, {" 1"}, {"30"}, {"500"}, {"no"}});
  EXPECT_EQ(dir.Read("kestrine.dat"), std::string(255, 'A') + "\r\n\r\nCOM  1\r\nLIMIT 30\r\n500\r\n");
}

// The cases lie at and beyond the limits: 0 and 5 around the ports 1 to 4, and 65536 for the time.
// Zero is refused as money although -20 is taken elsewhere. A space before y is refused, unlike
// one before a port number. The speed is stored just as typed, dollar sign included.
TEST_F(SetupProgramTest, RefusedNumbersRingTheBellAndAskAgain) {
  Start();
  Converse({{"Night Owl BBS"},
            {"C:\\BBS\\"},
            {"4", {"5", "0", "-1", "x", "", "1.0"}},
            {"120", {"0", "65536", "30.5"}},
            {"500", {"500.50", "0", "$10000"}},
            {"Yes", {"", "maybe", " y"}},
            {"$4B00", {"0", "fast"}}});
  EXPECT_EQ(dir.Read("kestrine.dat"), "Night Owl BBS\r\nC:\\BBS \r\nCOM 4\r\nLIMIT 120\r\n500\r\nLOCK $4B00\r\n");
}

TEST_F(SetupProgramTest, ARefusedAnswerIsErasedWhenTheQuestionReturns) {
  Start();
  Converse({{"B"}, {"D"}, {"1", {"12"}}, {"30"}}, false);
  // The money question shows that the answers before it were taken, so the port line is in its
  // final state when the output is drawn.
  ASSERT_TRUE(session->WaitFor(kAskMoney));
  testing::CallerScreen screen;
  screen.Feed(session->output());
  // The prompt fills 49 columns, which leaves three for the answer. Had the refused 12 not been
  // erased, its 2 would still stand after the new 1.
  EXPECT_EQ(screen.Text(5, 14, 52), kPortPrompt + "1  ");
}

// Answers piped in, as from a script: the line ends and bytes a terminal would never pass.
struct PipedCase {
  const char* name;
  std::string input;
  std::string config;
};

// Found by GoogleTest through the type's namespace; failures then show the case's name instead of
// the bytes of the struct.
void PrintTo(const PipedCase& c, std::ostream* os) { *os << c.name; }

class SetupPipedTest : public SetupProgramTest, public ::testing::WithParamInterface<PipedCase> {};

TEST_P(SetupPipedTest, EveryAnswerIsOneLineOfTheFile) {
  // With a pipe there is no echo and no terminal to translate line ends, so no conversation is
  // followed: all the input is given at once and only the exit code and the file are checked.
  testing::PipedRun run = testing::RunPiped(KESTRINE_SETUP_BINARY, {dir.path(), {}}, GetParam().input);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(dir.Read("kestrine.dat"), GetParam().config);
}

// A CR LF pair ends one answer, not two: a line feed and then a CR LF give just two empty answers,
// and the 4 after them is the port. Of an escape sequence only the Escape is dropped, so its [31m
// stays as text. The final n without a line end still counts as an answer.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SetupPipedTest,
    ::testing::Values(
        // A CR inside an answer ends it; it can never split a line of the file.
        PipedCase{"CrEndsAnAnswer", "Evil\rCOM 4\n1\n30\n500\nn\n", "Evil\r\nCOM 4\r\nCOM 1\r\nLIMIT 30\r\n500\r\n"},
        PipedCase{"DosLineEnds", "B\r\nC:\\BBS\\\r\n2\r\n30\r\n500\r\nN\r\n",
                  "B\r\nC:\\BBS \r\nCOM 2\r\nLIMIT 30\r\n500\r\n"},
        PipedCase{"ControlBytesAreNotStored", "Night\x1b[31m Owl\x07\x7f\tX\nD\x0b\n3\n30\n500\nn",
                  "Night[31m OwlX\r\nD\r\nCOM 3\r\nLIMIT 30\r\n500\r\n"},
        PipedCase{"EmptyLinesAreEmptyAnswers", "\n\r\n4\n30\n500\ny\n9600\n", "\r\n\r\nCOM 4\r\nLIMIT 30\r\n500\r\nLOCK 9600\r\n"}),
    [](const ::testing::TestParamInfo<PipedCase>& param) { return param.param.name; });

TEST_F(SetupProgramTest, ALowerCaseNoWritesFiveLines) {
  Start();
  Converse({{"B"}, {"D"}, {"2"}, {"30"}, {"500"}, {"n", {"", "x"}}});
  EXPECT_EQ(dir.Read("kestrine.dat"), "B\r\nD\r\nCOM 2\r\nLIMIT 30\r\n500\r\n");
}

// The introduction is opened before the first question, and the error number, 2 for a file not
// found, is both shown and used as the exit code.
TEST_F(SetupProgramTest, AMissingIntroductionStopsBeforeAnyQuestion) {
  fs::remove(dir / "SETUP.POK");
  dir.Write("kestrine.dat", kOldConfig);
  Start();
  EXPECT_EQ(ExitCode(), 2);
  EXPECT_NE(session->output().find("File error 2"), std::string::npos) << session->output();
  EXPECT_EQ(session->output().find(kNamePrompt), std::string::npos);
  EXPECT_EQ(dir.Read("kestrine.dat"), kOldConfig);
}

// A link to a missing directory is noticed only at the save, after all the questions. The closing
// message must then not appear, and the link must stay a link with no temporary file beside it.
TEST_F(SetupProgramTest, AFileThatCannotBeWrittenEndsWithItsErrorNumber) {
  // The file's real place is in a directory that is not there.
  fs::create_symlink("gone/kestrine.dat", dir / "kestrine.dat");
  Start();
  Converse({{"B"}, {"D"}, {"1"}, {"30"}, {"500"}, {"N"}}, false);
  EXPECT_EQ(ExitCode(), ENOENT);
  EXPECT_NE(session->output().find("File error " + std::to_string(ENOENT)), std::string::npos);
  EXPECT_EQ(session->output().find("SAVING DATA"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(dir / "kestrine.dat"));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"SETUP.POK", "kestrine.dat"}));
}

// What stands in a file's place, and the error it gives.
struct NotAFileCase {
  const char* name;
  const char* file;
  // A plain function pointer is enough, as the lambdas of the cases capture nothing.
  void (*put)(const fs::path&);
  // Expected twice: as the exit code and as the number in the message.
  int error;
};

void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

class SetupNotAFileTest : public SetupProgramTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(SetupNotAFileTest, StopsBeforeAnyQuestionAndTouchesNothing) {
  const NotAFileCase& c = GetParam();
  fs::remove(dir / "SETUP.POK");
  // SetUp has laid a regular introduction, which is removed above to free its name. The cases
  // about the configuration need a readable one again, or the program would stop at the
  // introduction instead.
  if (std::string_view(c.file) != "SETUP.POK") dir.Write("SETUP.POK", "Setup\r\n");
  c.put(dir / c.file);
  Start();
  EXPECT_EQ(ExitCode(), c.error);
  EXPECT_NE(session->output().find("File error " + std::to_string(c.error)), std::string::npos) << session->output();
  EXPECT_EQ(session->output().find(kNamePrompt), std::string::npos);
  // The check follows links, so the link to the device counts as not regular, and would fail here
  // if a written file had taken its place.
  EXPECT_FALSE(fs::is_regular_file(dir / c.file)) << "left as it was";
}

// Opening a FIFO for reading normally waits for a writer, so a program that did not look at the
// file's kind first would hang and fail in ExitCode.
INSTANTIATE_TEST_SUITE_P(
    Files, SetupNotAFileTest,
    ::testing::Values(
        NotAFileCase{"IntroductionIsAFifo", "SETUP.POK", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
                     kNotRegularFile},
        NotAFileCase{"IntroductionIsADirectory", "SETUP.POK", [](const fs::path& p) { fs::create_directory(p); },
                     EISDIR},
        NotAFileCase{"ConfigurationIsAFifo", "kestrine.dat", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
                     kNotRegularFile},
        NotAFileCase{"ConfigurationIsADirectory", "kestrine.dat", [](const fs::path& p) { fs::create_directory(p); },
                     EISDIR},
        NotAFileCase{"ConfigurationLinksToADevice", "kestrine.dat",
                     [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, kNotRegularFile}),
    [](const ::testing::TestParamInfo<NotAFileCase>& param) { return param.param.name; });

TEST_F(SetupProgramTest, EndOfInputStopsAndKeepsTheOldFile) {
  const struct {
    const char* name;
    std::vector<Turn> turns;             // answered before the input ends
    std::vector<std::string> refused;   // typed at the next question before it ends
  } cases[] = {
      {"at the name", {}, {}},
      {"at the port", {{"B"}, {"D"}}, {}},
      {"after a refused port", {{"B"}, {"D"}}, {"x"}},
      {"at the locked question", {{"B"}, {"D"}, {"1"}, {"30"}, {"500"}}, {}},
      {"after a refused locked answer", {{"B"}, {"D"}, {"1"}, {"30"}, {"500"}}, {""}},
      {"at the speed", {{"B"}, {"D"}, {"1"}, {"30"}, {"500"}, {"Y"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each case, so that each one shows by itself that the old file survives.
    dir.Write("kestrine.dat", kOldConfig);
    Start();
    Converse(c.turns, false);
    // The first question not yet answered: after two turns it is entry 2, the port. Six turns
    // reach the speed, the last entry, so a case can have no more.
    const Question& next = kQuestions[c.turns.size()];
    ASSERT_TRUE(session->WaitFor(next.asked));
    for (const std::string& answer : c.refused) {
      session->Write(answer + "\r");
      ASSERT_TRUE(session->WaitFor(next.repeat));
    }
    // Sent only after the question or its repeat has been seen, so the input ends at that question
    // and not at an earlier one.
    session->SendEndOfInput();
    EXPECT_EQ(ExitCode(), 1);
    EXPECT_NE(session->output().find("End of input"), std::string::npos) << session->Unmatched();
    EXPECT_EQ(dir.Read("kestrine.dat"), kOldConfig);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"SETUP.POK", "kestrine.dat"}));
  }
}

TEST_F(SetupProgramTest, TheIntroductionCannotCommandTheTerminal) {
  // The literal is split after 9B because a hexadecimal escape takes in every hex digit that
  // follows, and the 2 would become part of it.
  dir.Write("SETUP.POK", "\x1B]0;owned\x07\x1B[6n\x1B[?1049h\x1B[1;31mRed\x1B[38;5;9m\x07\x9B" "2J\x1B[2J\r\n");
  Start();
  std::optional<std::string> screen = session->ReadUntil(kAskName);
  ASSERT_TRUE(screen);
  // Cuts off the program's own opening clear and the first question, leaving only what came from
  // the introduction.
  std::string intro = screen->substr(kClear.size(), screen->size() - kClear.size() - kAskName.size());
  EXPECT_NE(intro.find("\x1B[1;31mRed"), std::string::npos) << "colours take effect";
  // 9B is the cent sign in code page 437 but can start a control sequence in a terminal with 8-bit
  // controls. It must arrive as the character, with the 2J after it as plain text, while the real
  // clear gains a cursor home.
  EXPECT_NE(intro.find("\u00A2" "2J\x1B[2J\x1B[H"), std::string::npos) << "a clear homes the cursor";
  for (const char* forbidden : {"\x1B]", "\x1B[6n", "\x1B[?", "\x1B[38", "\x07", "\x9B"}) {
    // Skips the first byte, so that no Escape is written to the terminal of whoever reads the
    // failure.
    EXPECT_EQ(intro.find(forbidden), std::string::npos) << "passed through: " << forbidden + 1;
  }
}

}  // namespace
}  // namespace kestrine
