#include "door/core/start_up.h"

#include <algorithm>

#include "common/door_config.h"
#include "common/money_text.h"
#include "common/dos_names.h"
#include "door/challenge/challenge_scan.h"
#include "door/core/call_state.h"
#include "door/core/door_arguments.h"
#include "door/core/end_call.h"
#include "door/core/fatal_error.h"
#include "door/core/hand_back.h"
#include "door/core/save_progress.h"
#include "door/players/caller_name.h"
#include "door/players/player_file_lock.h"
#include "door/players/ranking.h"
#include "door/players/stored_day.h"
#include "door/screens/bet_entry.h"
#include "door/poker/deck.h"
#include "door/core/main_menu.h"
#include "door/core/status_panel_of_the_call.h"
#include "door/core/keep_the_floor.h"
#include "door/core/plays_left.h"
#include "door/screens/pictures.h"
#include "door/screens/prompts.h"
#include "door/screens/status_panel.h"
#include "door/screens/title_sequence.h"
#include "door/screens/welcome.h"
#include "door/terminal/caller_line.h"
#include "door/terminal/charset_probe.h"
#include "door/terminal/exits.h"

namespace kestrine::core {

namespace {

using terminal::Colour;

void SignOnLocally(CallState& s) {
  terminal::LocalConsole& console = s.terminal.console();
  console.ClearLocalScreen();
  console.LocalWrite("Welcome to the Kestrine Poker Door Program", true);
  console.SetLocalColour(Colour::Green);
  console.LocalWrite("", true);
  console.LocalWrite("", true);
  console.LocalWrite("Local play at the sysop's console - programmed by the Kestrine team", true);
  for (int i = 0; i < 6; ++i) console.LocalWrite("", true);
  console.SetLocalColour(Colour::Cyan);
  console.LocalWrite("Please Enter your Full Name    ->");
  console.SetLocalColour(Colour::Magenta);
  s.callerKey = players::MakeCallerKey(console.LocalReadLine(static_cast<int>(players::kPlayerNameLength)));
  s.terminal.SetLocalMode(true);
}

void OpenLine(CallState& s, bool takeoverAllowed) {
  terminal::Terminal& t = s.terminal;
  const terminal::CallerLine line = terminal::OpenCallerLine(
      t.port(), t.console(), t.waiter(), t.clock(), s.config.portLine, s.speed, t.localMode(), takeoverAllowed,
      [&s](const std::string& why) { s.log.Write("Error in Opening Port: " + s.config.portLine + ", " + why); });
  switch (line.outcome) {
    case terminal::LineOutcome::Ready:
      return;
    case terminal::LineOutcome::TakenLocally:
      s.log.Write("no carrier: the sysop took the call for local play");
      t.SetLocalMode(true);
      return;
    case terminal::LineOutcome::NoCarrier:
      s.log.Write("no carrier: call ended");
      t.port().ClosePort();
      terminal::ExitProgram(0);
  }
}

// The caller's line in the character set his terminal reads: as the command line or the
// settings file say, or as the terminal itself answers.
void SettleLineCharset(CallState& s, const DoorArguments& options) {
  terminal::ComPort& port = s.terminal.port();
  switch (options.charset.value_or(s.settings.charset)) {
    case CharsetRule::Cp437: port.SetCharset(terminal::LineCharset::Cp437); return;
    case CharsetRule::Utf8: port.SetCharset(terminal::LineCharset::Utf8); return;
    case CharsetRule::Auto: break;
  }
  s.log.Write(terminal::ProbeLogLine(terminal::ProbeCallerCharset(port, s.terminal.clock(), s.terminal.waiter())));
}

void ShowAnsiNotice(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteText("\x1b[2JPlease Note that \"The Kestrine Poker\" requires ANSI Support \r\r");
  t.WriteText("\x1b[2B  \r\r");
  t.WriteText(" Press Any Key To Continue or hit \"X\" to exit...\r");
  uint8_t key = t.GetKey();
  if (key == 'X' || key == 'x') {
    s.log.Write("left at the ANSI notice");
    HandBack(s);
  }
}

void AskColourMonitor(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.console().FlushKeyboard();
  t.WriteText("\x1b[3BDO YOU HAVE A COLOUR MONITOR   (Y/N) <ENTER=>YES>  -> ");
  uint8_t key = t.GetKey();
  // Any other key, Enter among them, keeps the colour setting that RunCall switched on.
  if (key == 'N' || key == 'n') t.SetColourMonitor(false);
}

[[noreturn]] void ShowNoRoom(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteText("\x1b[2J");
  t.WriteAt(10, 10, "\x1b[1;33m Sorry, The Kestrine Poker has no room for new players.");
  t.WriteAt(10, 12, "\x1b[36m Please ask the SysOp about it.");
  t.MoveCursor(1, 14);
  // Gives the caller time to read the notice before HandBack closes the port.
  t.console().DelayMs(3000);
  HandBack(s);
}

// Under the files' lock: the caller's number is marked as playing, or the call is handed back.
void MarkCaller(CallState& s, std::optional<Result<players::FilesLock::Hold>>& hold) {
  if (Status marked = s.marks->MarkPlayer(s.callerNumber); !marked.ok()) {
    hold.reset();
    if (marked.code() != StatusCode::Busy) ShowFatalError(s, kMissingPlayerFile, marked);
    s.log.Write("already playing on another line; caller handed back");
    ShowAlreadyPlaying(s);
  }
}

using FilesHold = std::optional<Result<players::FilesLock::Hold>>;

// The call marked as in progress, the files' lock taken and a killed call's leftovers gone,
// and the player file read under it; a failure ends the call.
FilesHold TakeTheFiles(CallState& s) {
  // A call in progress, for the other nodes and the sysop's tools, before any file is read.
  Result<players::CallMarks> marks =
      players::CallMarks::Begin(s.files, s.dataDir, s.terminal.clock(), players::kLockWaitMs);
  if (marks.status().code() == StatusCode::Busy) {
    s.log.Write("the sysop's tools hold the game's files; caller handed back");
    ShowGameInUse(s);
  }
  if (!marks.ok()) ShowFatalError(s, kMissingPlayerFile, marks.status());
  s.marks.emplace(std::move(*marks));
  s.filesLock.SetOnTaken([&s](const players::FilesLock::Taken& taken) { return FinishInterruptedStep(s, taken); });
  s.playerFile.Prepare(s.files, s.dataDir);
  FilesHold hold;
  hold.emplace(s.filesLock.Take());
  // A lock file that cannot be made guards nothing: that is no game on another line. A step
  // a killed call left half made that cannot be finished stops the call before the files,
  // which disagree on where a stake is, are read.
  if (hold->status().code() == StatusCode::Busy) ShowFilesBusy(s);
  if (!hold->ok()) ShowFatalError(s, kMissingPlayerFile, hold->status());
  RemoveLeftoversOfKilledSaves(s);

  const Result<players::PlayerFileLook> read = s.playerFile.LookAgain(s.files, s.dataDir);
  // The fatal screen stands for seconds: the other nodes need not wait for it.
  if (!read.ok()) {
    hold.reset();
    ShowFatalError(s, kMissingPlayerFile, read.status());
  }
  return hold;
}

// A caller the file does not know yet gets a record of his own, or is told there is no room.
void AddTheNewCaller(CallState& s, FilesHold& hold) {
  s.isNewPlayer = !players::FindCaller(s.players, s.callerKey);
  if (!s.isNewPlayer) return;
  if (s.players.Full()) {
    s.log.Write("no room for new players (" + std::to_string(s.players.count()) + " stored); caller handed back");
    hold.reset();
    ShowNoRoom(s);
  }
  players::AddNewPlayer(s.players, s.callerKey, s.dailyLimit, s.bbsMinutes,
                        players::StoredDay::Of(s.today, s.settings.dates), s.config.startingMoney);
}

// A new player's record is on the disk at once: his number is his from now on, whatever the
// other nodes add.
void SaveTheNewCaller(CallState& s, FilesHold& hold) {
  if (Status failed = SavePlayerFile(s); !failed.ok()) {
    hold.reset();
    ShowFatalError(s, kMissingPlayerFile, failed);
  }
  s.log.Write("new player, number " + std::to_string(s.callerNumber) + ", starting with " +
              TwoDecimalText(s.config.startingMoney));
}

void LookUpPlayer(CallState& s) {
  terminal::Terminal& t = s.terminal;
  t.WriteText("\x1b[2J");
  t.WriteText("\x1b[31m Checking user file.....please hold.....");
  t.Flush();
  s.isNewPlayer = false;
  s.shownName = players::ScreenSafeName(s.callerKey.substr(0, kShownNameLength));
  s.poker.currentBet = Real48();

  FilesHold hold = TakeTheFiles(s);
  // A caller whom one record names is found in the file's bytes and marked, and the whole
  // table is decoded and ranked once the other nodes have the lock again. A new caller, a name
  // several records hold (the ranking tells which is his) and a play of his left to settle
  // need the table while the lock is held.
  const std::optional<int16_t> onlyRecord = players::NumberOfOnlyRecordNamed(s.playerFile.bytes(), s.callerKey);
  if (onlyRecord) {
    s.callerNumber = *onlyRecord;
    MarkCaller(s, hold);
    if (!PlayLeftWaits(s)) hold.reset();
  }
  s.players = players::DecodePlayerFile(s.playerFile.bytes());
  s.playersAsRead = s.players.players();

  t.WriteText("\x1b[2J");
  s.today = t.console().Now();
  if (!onlyRecord) AddTheNewCaller(s, hold);
  players::RankPlayers(s.players, s.callerKey, players::RankKey::ByBank);
  players::AppendEndOfList(s.players);
  if (!onlyRecord) {
    s.callerNumber = s.Caller().number;
    MarkCaller(s, hold);
  }
  if (s.isNewPlayer) SaveTheNewCaller(s, hold);
  s.saveOnExit = true;
  if (hold) SettlePlayLeft(s);
  hold.reset();
  PrepareForSaves(s);

  s.watchdog.callClock.SetTimeUsedUp(false);
  if (Status shown = screens::ShowWelcome(t, s.files, s.dataDir, s.config.startingMoneyText, s.isNewPlayer);
      !shown.ok()) {
    ShowFatalError(s, kMissingWelcomeText, shown);
  }
}

void ReportChallenges(CallState& s) {
  terminal::Terminal& t = s.terminal;
  if (Status scanned = challenge::ScanWaitingChallenges(t, s.files, s.dataDir, s.players, &s.filesLock);
      !scanned.ok()) {
    ShowFatalError(s, kMissingChallengeFile, scanned);
  }
  screens::PressEnter(t, 12, 23);
  screens::DrawMainScreenPicture(t);
  t.port().PurgeInput();
  if (!t.localMode()) t.port().DrainOutput(terminal::kScreenDrainSeconds);
  if (!s.isNewPlayer) ++s.Caller().gamesPlayed;
  t.port().DrainOutput(terminal::kTextDrainSeconds);
}

void SettleAllowance(CallState& s) {
  terminal::Terminal& t = s.terminal;
  players::PlayerRecord& caller = s.Caller();
  // What the record holds was stored under another limit, or damaged: a day never gives more
  // than today's limit, nor less than nothing.
  caller.minutesLeft = players::MinutesWithinLimit(caller.minutesLeft, s.dailyLimit);
  const bool sameDay = players::StoredDay::Kept(caller.lastDate).IsToday(s.today, s.settings.dates);
  if (caller.minutesLeft == 0 && sameDay) {
    t.WriteText("\x1b[2J");
    t.WriteText("\x1b[32m I'm Sorry you have used up all of your time for today.");
    t.WriteText("\x1b[4B\r       Please call back tomorrow ");
    t.console().DelayMs(3000);
    s.watchdog.callClock.SetTimeUsedUp(true);
    terminal::RequestEndCall(terminal::EndReason::TimeUsedUp);
  }
  const bool dayIsTheLimit = s.settings.bbsTime == BbsTimeRule::ThisCall;
  if (!sameDay && s.settings.bankFloor == BankFloorRule::OnceADay) KeepTheFloor(s);
  if (!sameDay) {
    if (s.bbsMinutes > s.dailyLimit) s.bbsMinutes = s.dailyLimit;
    caller.minutesLeft = players::MinutesWithinLimit(dayIsTheLimit ? s.dailyLimit : s.bbsMinutes, s.dailyLimit);
    players::StoredDay::Of(s.today, s.settings.dates).StoreIn(caller.lastDate);
  }
  // The BBS's minutes may bound this call alone: the rest of the day waits for a later one.
  int32_t callMinutes = caller.minutesLeft;
  if (dayIsTheLimit) callMinutes = std::clamp<int32_t>(s.bbsMinutes, 0, caller.minutesLeft);
  s.minutesAfterThisCall = caller.minutesLeft - callMinutes;
  t.WriteAt(10, 5, "\x1b[33;1m" + s.shownName);
  // Worked out in 32 bits: a 16-bit product would wrap for allowances above 546 minutes.
  s.watchdog.callClock.StartAllowance(s.watchdog.SecondsSinceMidnight() + callMinutes * 60);
  s.allowanceSet = true;
  t.port().PurgeInput();
  RefreshStatusPanel(s);
  t.WriteAt(24, 6, "\x1b[1;32m" + std::to_string(s.players.count()));
}

// The configuration, the settings, the command line and the drop file, read into the call;
// what cannot be read ends it.
DoorArguments ReadTheCallsFiles(CallState& s, const DoorMachine& machine, const std::vector<std::string>& arguments) {
  if (!machine.config.ok()) ShowFatalError(s, kMissingConfigFile, machine.config.status());
  s.config = *machine.config;
  const SettingsRead settings = ReadSettings(s.files, s.dataDir);
  s.settings = settings.settings;
  for (const std::string& problem : settings.problems) s.log.Write(problem);
  DoorArguments options = ReadDoorArguments(arguments);
  for (const std::string& problem : options.problems) s.log.Write(problem);
  Result<DropFile> drop = ReadDropFile(s.files, s.config, s.dataDir, options.dropFile, s.settings.dropName);
  if (!drop.ok()) ShowFatalError(s, kMissingDropFile, drop.status());
  s.drop = *drop;
  s.speed = s.drop.speed;
  s.bbsMinutes = s.drop.bbsMinutes;
  s.callerKey = players::MakeCallerKey(s.drop.callerName);
  return options;
}

// The caller on the line (or the sysop at the console), named, asked for ANSI and colour, and
// shown the title.
void GreetTheCaller(CallState& s, const DoorArguments& options) {
  terminal::Terminal& t = s.terminal;
  if (options.local) SignOnLocally(s);
  players::NormaliseName(s.callerKey);
  s.log.SetCaller(s.callerKey);
  // The speed the line is opened at, which is not always the one read.
  s.log.Write(t.localMode() ? std::string("call started (local)")
                            : "call started (" + s.config.portLine + " at " +
                                  std::to_string(terminal::LineSpeedFor(s.speed)) + " bit/s)");
  OpenLine(s, options.takeover);
  if (!t.localMode()) SettleLineCharset(s, options);
  if (players::IsBlankName(s.callerKey)) {
    s.log.Write(options.local
                    ? "no name typed at the console; call ended"
                    : "no caller's name in the drop file (" + BlankNameText(s.drop) + "); caller handed back");
    ShowNoName(s);
  }
  if (!t.localMode()) ShowAnsiNotice(s);
  AskColourMonitor(s);
  s.dailyLimit = s.config.dailyLimit;
  poker::ShuffleDeck(s.poker.deck, t.clock());
  t.WriteText("\x1b[2J");
  if (screens::ShowTitleSequence(t, s.watchdog) == screens::TitleOutcome::Stalled) {
    s.log.Write("the title did not finish in 3 minutes: the line takes nothing; call ended");
    t.port().ClosePort();
    terminal::ExitProgram(0);
  }
  t.port().DrainOutput(terminal::kTextDrainSeconds);
  t.port().PurgeInput();
}

void RunCall(CallState& s, const DoorMachine& machine, const std::vector<std::string>& arguments) {
  terminal::Terminal& t = s.terminal;
  screens::SetMenuItems(s.menu, screens::MenuKind::Main);
  t.console().FlushKeyboard();
  t.SetColourMonitor(true);
  t.SetLocalMode(false);
  s.saveOnExit = false;
  s.watchdog.callClock.StopShowingTimeLeft();

  const DoorArguments options = ReadTheCallsFiles(s, machine, arguments);
  GreetTheCaller(s, options);
  LookUpPlayer(s);
  ReportChallenges(s);
  SettleAllowance(s);

  screens::EnterFirstBet(t, s.poker, s.Caller().bank);
  t.WriteAt(35, 8, std::string(44, ' '));
  t.WriteAt(35, 9, std::string(44, ' '));
  RefreshStatusPanel(s);
  screens::DrawSysopLine(t.console(), s.config.portLine, s.SpeedText());
  while (MainMenuChoice(s) == MenuOutcome::Stay) {
  }
  EndCall(s, terminal::EndReason::Quit);
}

}  // namespace

int RunDoor(DoorMachine& machine, const std::vector<std::string>& arguments) {
  terminal::LocalConsole console(machine.keyboard, machine.clock, machine.waiter, machine.display);
  terminal::ComPort port(machine.line, machine.clock, machine.waiter);
  port.ResetPortDefaults();
  terminal::Terminal terminal(console, port, machine.clock, machine.waiter);
  CallState state(terminal, machine.files, machine.dataDir, machine.fallbackLog);
  int code = 0;
  try {
    try {
      RunCall(state, machine, arguments);
    } catch (const terminal::EndCallRequest& end) {
      EndCall(state, end.reason);
    }
  } catch (const terminal::ProgramExit& exit) {
    code = exit.code;
  }
  // The sysop's terminal shows the call's last screen.
  console.Present();
  if (machine.finalLocalScreen != nullptr) *machine.finalLocalScreen = console.screen();
  return code;
}

}  // namespace kestrine::core
