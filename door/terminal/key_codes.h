#pragma once
// The keys the door tells apart: the bytes a caller or the sysop types, and the scan codes
// of the sysop's extended keys (given as 0 and then the code).
#include <cstdint>

namespace kestrine::terminal {

inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kEnter = 13;  // also the carriage return of a telnet Enter
inline constexpr uint8_t kCtrlX = 24;
inline constexpr uint8_t kEscape = 27;
inline constexpr uint8_t kSpace = ' ';
inline constexpr uint8_t kDelete = 127;

// Scan codes of the extended keys the door knows.
inline constexpr uint8_t kScanF1 = 59, kScanF2 = 60, kScanF3 = 61;
inline constexpr uint8_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;

}  // namespace kestrine::terminal
