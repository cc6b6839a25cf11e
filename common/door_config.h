#pragma once
// KESTRINE.DAT: the sysop's settings, written by the setup program and read by the door.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/real48.h"

namespace kestrine {

inline constexpr const char* kConfigFileName = "kestrine.dat";

struct DoorConfig {
  std::string bbsName;
  std::string dropFileDir;
  std::string portLine;
  std::string limitLine;  // line 4 as read; dailyLimit comes from its 7th and 8th characters
  int16_t dailyLimit = 0;
  std::string startingMoneyText;
  Real48 startingMoney;
  bool locked = false;
  std::string lockedSpeedText;
};

// The door's reading of the file's lines (each already cut to 255 characters).
DoorConfig ParseDoorConfig(const std::vector<std::string>& lines);

// The limit from line 4: the whole number formed by its 7th and 8th characters, 0 if it does not read.
int16_t DailyLimitFromLine(const std::string& limitLine);

// Reads dir's configuration file (name matched in any case).
Result<DoorConfig> ReadDoorConfig(FileSystem& files, const std::filesystem::path& dir);

// The six answers of the setup program, as typed.
struct SetupAnswers {
  std::string bbsName;
  std::string dropFileDir;
  std::string port;
  std::string limit;
  std::string startingMoney;
  std::optional<std::string> lockedSpeed;  // present when the port is locked
};

// The file's bytes for these answers: "COM ", "LIMIT " and "LOCK " prefixes, a trailing
// backslash of the directory turned into a blank, every line ended by CR LF.
std::string FormatDoorConfig(const SetupAnswers& answers);

// Replaces dir's configuration file whole.
Status WriteDoorConfig(FileSystem& files, const std::filesystem::path& dir, const SetupAnswers& answers);

}  // namespace kestrine
