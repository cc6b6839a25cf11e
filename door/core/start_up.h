#pragma once
// One run of the door is one call: start-up, the main menu, and the end of the call.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/door_config.h"
#include "common/fallback_log.h"
#include "common/file_system.h"
#include "door/terminal/line_device.h"
#include "door/terminal/platform.h"
#include "door/terminal/screen_model.h"

namespace kestrine::core {

// Everything of the machine a call uses.
struct DoorMachine {
  Clock& clock;
  terminal::Waiter& waiter;
  terminal::Keyboard& keyboard;
  terminal::HostDisplay* display;  // null: nothing is drawn for the sysop
  terminal::LineDevice& line;
  FileSystem& files;
  // Where the log's lines go when kestrine.log cannot take them.
  FallbackLog& fallbackLog;
  std::filesystem::path dataDir;   // the door's current directory
  // The configuration as read from dataDir before the call began (the line to open depends
  // on it), or why it could not be read.
  Result<DoorConfig> config;
  // When set, receives the local screen as the call left it (tests read the sysop's view).
  terminal::ScreenModel* finalLocalScreen = nullptr;
};

// Runs the whole call and gives the exit code (always 0).
int RunDoor(DoorMachine& machine, const std::vector<std::string>& arguments);

}  // namespace kestrine::core
