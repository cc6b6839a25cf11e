/*
 * Checks how a player table is read from its file and written back, on real files in a temporary
 * directory. Most tests write bytes encoded from records, load them, perhaps rank or extend the
 * table, save it and compare the file with the bytes expected, down to odd bytes no field needs. A
 * save goes through the fixture, which puts the caller's minutes at the table's current index
 * before the file is written. A parameterized suite holds a search in the raw bytes against the
 * decoded records. The later tests turn to damaged files, links and saves that fail, which must
 * leave what they find as it was.
 */
#include "door/players/player_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "door/players/ranking.h"
#include "tests/players/player_fixtures.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/real_files.h"
#include "tests/support/temp_dir.h"

namespace kestrine::players {
namespace {

// When a damaged file's later copies are dated.
constexpr DateTime kNow{2026, 12, 22, 11, 48, 0, 0};

namespace fs = std::filesystem;
using testing::Banks;
using testing::FileBytes;
using testing::Key36;
using testing::Player;

// gtest builds a new fixture object for each test, so each has its own directory and starts
// without a player file.
class PlayerFileTest : public ::testing::Test {
 protected:
  // The banks are out of order on purpose, so a ranking has to move records, and 900.5 against 900
  // puts Di before Bob only if fractions count. The odd reserved byte and date belong to two
  // different players, so a test can see whether they travel with the right record.
  std::vector<PlayerRecord> FivePlayers() const {
    std::vector<PlayerRecord> players = {Player("Ann Lee", 120, 1), Player("Bob Ray", 900, 2),
                                         Player("Cy Young", 50, 3), Player("Di Ross", 900.5, 4),
                                         Player("Ed Wood", 10, 5)};
    players[2].reserved = 0x7E;
    players[3].lastDate.raw = {2, '1', '5', 'J', 'K', 'L'};  // junk after the date kept
    return players;
  }
  // ASSERT can't be used in a function that returns a value, so a failed load is recorded with
  // EXPECT and an empty table lets the test run on to its own checks.
  PlayerTable Load() {
    Result<PlayerTable> table = LoadPlayers(files, dir.path());
    EXPECT_TRUE(table.ok()) << table.status().Text();
    return table.ok() ? std::move(*table) : PlayerTable();
  }
  // The caller's minutes stored as a save stores them, within a day's limit of 60, then the
  // table saved.
  Status Save(const fs::path& where, PlayerTable& table, std::optional<int32_t> minutes) {
    // With nullopt the minutes already in the record stay. The order matters: minutes stored after
    // SavePlayers would reach only the table in memory, not the file.
    StoreCallerMinutes(table, minutes, kDailyLimit);
    return SavePlayers(files, where, table, kNow);
  }
  static constexpr int16_t kDailyLimit = 60;
  FileSystem& files = kestrine::testing::RealFiles();
  kestrine::testing::TempDir dir;
};

// The caller's number found in the file's bytes, as the start of a call finds it before the
// table is decoded: it must name the record that decoding and HasName would, or nothing when
// they would find none or several.
struct OnlyRecordCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // letters, digits or underscores.
  const char* label;
  std::string bytes;
  std::string name;
  std::optional<int16_t> number;
};

// Overwrites the byte in front of a name's characters, which the fixtures can't set to a value
// beyond the field. For record 0 that is byte 2 of the file, for record 1 byte 78 + 2 = 80.
std::string WithLengthByte(std::string bytes, std::size_t record, uint8_t length) {
  bytes[record * kPlayerRecordSize + kNameOffset] = static_cast<char>(length);
  return bytes;
}

class OnlyRecordNamedTest : public ::testing::TestWithParam<OnlyRecordCase> {};

// Both ways of finding the caller are held to the same expected number. If only the byte search
// were checked, a change in decoding could part the two unnoticed.
TEST_P(OnlyRecordNamedTest, AgreesWithTheDecodedRecords) {
  const OnlyRecordCase& c = GetParam();
  EXPECT_EQ(NumberOfOnlyRecordNamed(c.bytes, c.name), c.number);
  std::vector<int16_t> decoded;
  const PlayerTable table = DecodePlayerFile(c.bytes);
  for (const PlayerRecord& record : table.players()) {
    if (HasName(record, c.name)) decoded.push_back(record.number);
  }
  // No match and several matches both become nullopt, as the byte search reports them. Bob in
  // records 4 and 6 gives two entries and so no number.
  EXPECT_EQ(decoded.size() == 1 ? std::optional<int16_t>(decoded[0]) : std::nullopt, c.number);
}

// The numbers 4, 7 and 9 differ from the places 1, 2 and 3, so a search that returned the place of
// Bob would give 2 and fail.
const std::string kThree = FileBytes({Player("Ann", 10, 4), Player("Bob", 20, 7), Player("Cy", 30, 9)});
const std::string kLongName(kPlayerNameLength, 'L');

// Names match byte for byte over the whole 36-byte key: other capitals or a key without its zero
// bytes find nothing. The piece at the end is 50 bytes long, enough for Dee's whole name (it ends
// at byte 38) but not for a 78-byte record, so she doesn't count. A length byte of 200 is taken as
// the 36 characters the field can hold, and the record is still found.
INSTANTIATE_TEST_SUITE_P(
    Files, OnlyRecordNamedTest,
    ::testing::Values(
        OnlyRecordCase{"OneRecord", kThree, Key36("Bob"), 7},
        OnlyRecordCase{"NoRecord", kThree, Key36("Dee"), std::nullopt},
        OnlyRecordCase{"AnEmptyFile", "", Key36("Bob"), std::nullopt},
        OnlyRecordCase{"TwoRecords", FileBytes({Player("Bob", 10, 4), Player("Ann", 20, 5), Player("Bob", 30, 6)}),
                       Key36("Bob"), std::nullopt},
        OnlyRecordCase{"AnotherCase", kThree, Key36("BOB"), std::nullopt},
        OnlyRecordCase{"AShorterKey", kThree, "Bob", std::nullopt},
        OnlyRecordCase{"OnlyInAPieceAtTheEnd", kThree + FileBytes({Player("Dee", 5, 11)}).substr(0, 50), Key36("Dee"),
                       std::nullopt},
        OnlyRecordCase{"ALengthByteBeyondTheField", WithLengthByte(FileBytes({Player(kLongName, 5, 3)}), 0, 200),
                       kLongName, 3},
        OnlyRecordCase{"ANameTooLongForAnyRecord", kThree, kLongName + "X", std::nullopt}),
    [](const ::testing::TestParamInfo<OnlyRecordCase>& param) { return std::string(param.param.label); });

// The two failures stay apart: no entry of that name gives NotFound, while a directory under the
// name is there but can't be read as a file, and its system error is passed on.
TEST_F(PlayerFileTest, AMissingFileCannotBeOpened) {
  EXPECT_EQ(LoadPlayers(files, dir.path()).status().code(), StatusCode::NotFound);
  fs::create_directory(dir / "kestuser.dat");
  EXPECT_EQ(LoadPlayers(files, dir.path()).status().errorNumber(), EISDIR);
}

TEST_F(PlayerFileTest, AnEmptyFileGivesTheFirstCallerPlaceOne) {
  dir.Write("kestuser.dat", "");
  PlayerTable table = Load();
  EXPECT_EQ(table.count(), 0);
  EXPECT_FALSE(FindCaller(table, Key36("Cy Young")));
  ASSERT_TRUE(AddNewPlayer(table, Key36("Cy Young"), 60, 60, StoredDay::FromText("15"), Real48::FromDouble(100)));
  // The end-of-list entry is appended after the ranking, so it isn't ranked itself and lies at
  // place 2, behind the only player.
  RankPlayers(table, Key36("Cy Young"), RankKey::ByBank);
  AppendEndOfList(table);
  EXPECT_EQ(table.currentIndex, 1);
  EXPECT_EQ(table.At(1).number, 1);
  EXPECT_EQ(table.At(2).name.Text(), kEndOfListName);

  EXPECT_TRUE(Save(dir.path(), table, 17).ok());
  std::string saved = dir.Read("kestuser.dat");
  ASSERT_EQ(saved.size(), kPlayerRecordSize);  // the end-of-list entry is not saved
  PlayerRecord back = DecodePlayerRecord(reinterpret_cast<const uint8_t*>(saved.data()));
  EXPECT_EQ(back.name.Text(), Key36("Cy Young"));
  EXPECT_EQ(back.minutesLeft, 17);
}

// The name on disk decides where the save goes. Had it used the lower-case spelling, the directory
// would hold two player files on a system that tells case apart.
TEST_F(PlayerFileTest, TheFileIsFoundInAnyCaseAndReplacedUnderItsOwnName) {
  dir.Write("KESTUSER.DAT", FileBytes(FivePlayers()));
  PlayerTable table = Load();
  EXPECT_EQ(table.count(), 5);
  EXPECT_TRUE(Save(dir.path(), table, std::nullopt).ok());
  EXPECT_FALSE(fs::exists(dir / "kestuser.dat"));
  EXPECT_EQ(dir.Read("KESTUSER.DAT"), FileBytes(FivePlayers()));
}

// A look for the file that fails (at the name as the door spells it, or at the list of the
// directory) fails the save: saved under the door's spelling it would be a second file beside
// the sysop's KESTUSER.DAT, which later calls would read in place of his.
TEST_F(PlayerFileTest, AFailedLookForTheFileMakesNoSecondOne) {
  const std::string original = FileBytes(FivePlayers());
  dir.Write("KestUser.dat", original);  // neither as the door spells it nor in capitals
  PlayerTable table = Load();
  // Makes the table differ from the file, so that a save which got through in spite of the fault
  // would show in the bytes.
  table.At(1).bank = Real48::FromDouble(5);
  // The mixed-case name matches neither direct look, so the search runs through all three
  // operations, and each is made to fail in turn.
  for (const auto& [operation, what] : {std::pair{1, "the look at kestuser.dat"}, std::pair{2, "the look at KESTUSER.DAT"},
                                        std::pair{3, "the list of the directory"}}) {
    SCOPED_TRACE(what);
    // A new one for each round, so that the operations are counted from the start of that save.
    kestrine::testing::FaultyFileSystem faulty;
    faulty.FailOperation(operation, EIO);
    // Calls SavePlayers directly because the fixture's Save always uses the real file system.
    EXPECT_EQ(SavePlayers(faulty, dir.path(), table, kNow).errorNumber(), EIO);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"KestUser.dat"});
    EXPECT_EQ(dir.Read("KestUser.dat"), original);
  }
}

// The table has one entry more than the file when it is saved, and the odd reserved byte and date
// junk are in it. Equal bytes show that the extra entry is left out and that nothing is tidied on
// the way.
TEST_F(PlayerFileTest, SavingWhatWasLoadedGivesTheSameBytes) {
  const std::string original = FileBytes(FivePlayers());
  dir.Write("kestuser.dat", original);
  PlayerTable table = Load();
  AppendEndOfList(table);
  EXPECT_TRUE(Save(dir.path(), table, std::nullopt).ok());
  EXPECT_EQ(dir.Read("kestuser.dat"), original);
}

// Cy has 50 and falls from place 3 to place 4, so his 33 minutes reach him only if the current
// index follows him through the sort.
TEST_F(PlayerFileTest, AfterASortTheFileHoldsThePlayersByDescendingBank) {
  dir.Write("kestuser.dat", FileBytes(FivePlayers()));
  PlayerTable table = Load();
  RankPlayers(table, Key36("Cy Young"), RankKey::ByBank);
  AppendEndOfList(table);
  ASSERT_TRUE(Save(dir.path(), table, 33).ok());

  PlayerTable back = Load();
  EXPECT_EQ(Banks(back), (std::vector<double>{900.5, 900, 120, 50, 10}));
  // Each record moved whole: the caller's minutes, the odd reserved byte and the raw date
  // went with their players.
  for (const PlayerRecord& record : back.players()) {
    // Records are looked up by name because their places have changed. The number is no place: Cy
    // keeps 3 although he is now fourth.
    if (record.name.Text() == Key36("Cy Young")) {
      EXPECT_EQ(record.minutesLeft, 33);
      EXPECT_EQ(record.reserved, 0x7E);
      EXPECT_EQ(record.number, 3);
    } else {
      EXPECT_EQ(record.minutesLeft, 0);
    }
    if (record.name.Text() == Key36("Di Ross")) {
      EXPECT_EQ(record.lastDate.raw, (std::array<uint8_t, 6>{2, '1', '5', 'J', 'K', 'L'}));
    }
  }
}

// Minutes are brought into the range 0 to 60 before they go into the 16-bit field: 61 and 0x12345
// (74565) both give 60, and negative values give 0. Without a value the record's own 44 stays.
TEST_F(PlayerFileTest, TheCallersMinutesAreKeptWithinTheDaysLimit) {
  struct Case {
    const char* what;
    std::optional<int32_t> minutes;
    int16_t stored;
  };
  const Case cases[] = {
      {"minutes left", 17, 17},
      {"time used up", 0, 0},
      {"the whole limit", 60, 60},
      {"beyond the limit (an F1 or a midnight)", 61, 60},
      {"beyond 16 bits", 0x12345, 60},
      {"negative", -1, 0},
      {"most negative", INT32_MIN, 0},
      {"kept", std::nullopt, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerRecord caller = Player("Ann Lee", 120);
    caller.minutesLeft = 44;
    PlayerTable table({Player("Bob Ray", 900), caller});
    // The caller is put second, so that minutes written to the first record by mistake would show
    // in Bob's, which must stay 0.
    table.currentIndex = 2;
    ASSERT_TRUE(Save(dir.path(), table, c.minutes).ok());
    PlayerTable back = Load();
    EXPECT_EQ(back.At(2).minutesLeft, c.stored);
    EXPECT_EQ(back.At(1).minutesLeft, 0);
  }
}

// Two records and one byte make 157 bytes. The table takes the 156 that form whole records, and
// the odd byte lives on only in the backup, which the save makes before it replaces the file.
TEST_F(PlayerFileTest, ADamagedFileKeepsItsBytesInTheBackupAndUsesTheWholeRecords) {
  std::vector<PlayerRecord> players = FivePlayers();
  players.resize(2);
  const std::string damaged = FileBytes(players) + "\x42";  // one byte too many
  dir.Write("kestuser.dat", damaged);

  PlayerTable table = Load();
  EXPECT_EQ(table.count(), 2);
  EXPECT_EQ(dir.Read("kestuser.dat"), damaged);  // loading changes nothing

  ASSERT_TRUE(Save(dir.path(), table, std::nullopt).ok());
  EXPECT_EQ(dir.Read("KESTUSER.BAK"), damaged);
  EXPECT_EQ(dir.Read("kestuser.dat"), FileBytes(players));

  // The file is whole again, so a later save leaves the backup alone.
  ASSERT_TRUE(AddNewPlayer(table, Key36("Cy Young"), 60, 60, StoredDay::FromText("15"), Real48()));
  ASSERT_TRUE(Save(dir.path(), table, std::nullopt).ok());
  EXPECT_EQ(dir.Read("KESTUSER.BAK"), damaged);
  EXPECT_EQ(dir.Read("kestuser.dat").size(), 3 * kPlayerRecordSize);
}

// 200 bytes are two whole records and 44 bytes of a third. Replacing the file without a backup
// would lose those 44, so the save has to fail instead.
TEST_F(PlayerFileTest, ADamagedFileIsNotReplacedWhenItsBackupCannotBeMade) {
  const std::string damaged = FileBytes(FivePlayers()).substr(0, 200);
  dir.Write("kestuser.dat", damaged);
  fs::create_directory(dir / "KESTUSER.BAK");  // nothing can be written under that name
  PlayerTable table = Load();
  EXPECT_EQ(table.count(), 2);
  EXPECT_FALSE(Save(dir.path(), table, std::nullopt).ok());
  EXPECT_EQ(dir.Read("kestuser.dat"), damaged);
}

// The link's target is relative to node1, where the link lies. A save that replaced the link
// itself would cut this node off from the shared file, so the new bytes must arrive at the target:
// 392 bytes before, 390 after.
TEST_F(PlayerFileTest, ALinkedPlayerFileStaysALink) {
  fs::create_directories(dir / "shared");
  fs::create_directories(dir / "node1");
  const std::string damaged = FileBytes(FivePlayers()) + "xy";
  dir.Write("shared/KESTUSER.DAT", damaged);
  fs::create_symlink("../shared/KESTUSER.DAT", dir / "node1" / "kestuser.dat");

  Result<PlayerTable> table = LoadPlayers(files, dir / "node1");
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(table->count(), 5);
  RankPlayers(*table, Key36("Ed Wood"), RankKey::ByBank);
  ASSERT_TRUE(Save(dir / "node1", *table, 5).ok());

  EXPECT_TRUE(fs::is_symlink(dir / "node1" / "kestuser.dat"));
  EXPECT_EQ(dir.Read("shared/KESTUSER.DAT").size(), 5 * kPlayerRecordSize);
  // The backup lies beside the real file, where every node finds it.
  EXPECT_EQ(dir.Read("shared/KESTUSER.BAK"), damaged);
  EXPECT_FALSE(fs::exists(dir / "node1" / "KESTUSER.BAK"));
}

TEST_F(PlayerFileTest, AFailedWriteLeavesTheOldFile) {
  std::vector<PlayerRecord> players = FivePlayers();
  const std::string original = FileBytes(players);
  dir.Write("kestuser.dat", original);
  PlayerTable table = Load();
  // 25 records take 1950 bytes, well over the limit of 1000 set below, while the old file has 390.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(AddNewPlayer(table, Key36("New " + std::to_string(i)), 60, 60, StoredDay::FromText("15"), Real48()));
  }
  // A file-size limit below the new file's size makes the write fail half way.
  pid_t child = ::fork();
  // The limit is set in a child process, as it would otherwise hold for the rest of the test
  // program too.
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
    // process, so the save can report it. The child leaves by _exit, which runs neither the
    // remaining tests nor the exit handlers, and its exit code 1 means a failed save.
    struct rlimit limit {1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(Save(dir.path(), table, 9).ok() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(dir.Read("kestuser.dat"), original);
  // The old file must be the only entry: a partly written new one may not stay behind.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"kestuser.dat"});
}

// A save doesn't create the directory again, so a node removed during a call stays removed.
TEST_F(PlayerFileTest, ASaveIntoAVanishedDirectoryFailsQuietly) {
  fs::create_directory(dir / "node");
  dir.Write("node/kestuser.dat", FileBytes(FivePlayers()));
  Result<PlayerTable> table = LoadPlayers(files, dir / "node");
  ASSERT_TRUE(table.ok());
  fs::remove_all(dir / "node");
  EXPECT_FALSE(Save(dir / "node", *table, 1).ok());
  EXPECT_FALSE(fs::exists(dir / "node"));
  // A file standing where the directory was is not touched either.
  dir.Write("node", "not a directory");
  EXPECT_FALSE(Save(dir / "node", *table, 1).ok());
  EXPECT_EQ(dir.Read("node"), "not a directory");
}

// The limit holds for newcomers, not for loading: a file already three over it keeps everyone, and
// only AddNewPlayer refuses. The table isn't ranked here, so the file's order, with the smallest
// bank first, must come back unchanged.
TEST_F(PlayerFileTest, MorePlayersThanTheTableTakesAreAllKept) {
  std::vector<PlayerRecord> players;
  for (int i = 1; i <= kMaxPlayers + 3; ++i) {
    players.push_back(Player("P" + std::to_string(i), i, static_cast<int16_t>(i)));
  }
  dir.Write("kestuser.dat", FileBytes(players));
  PlayerTable table = Load();
  EXPECT_EQ(table.count(), kMaxPlayers + 3);
  EXPECT_TRUE(table.Full());
  EXPECT_FALSE(AddNewPlayer(table, Key36("Newcomer"), 60, 60, StoredDay::FromText("15"), Real48()));
  AppendEndOfList(table);
  ASSERT_TRUE(Save(dir.path(), table, std::nullopt).ok());
  EXPECT_EQ(dir.Read("kestuser.dat"), FileBytes(players));
}

}  // namespace
}  // namespace kestrine::players
