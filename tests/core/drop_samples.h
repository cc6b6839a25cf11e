#pragma once
// Drop files as today's BBS packages write them, in the shapes their public descriptions give
// (the values are made up): written here with LF line ends, and given any other style by
// WithLineEnds.
#include <string>
#include <string_view>

namespace kestrine::testing {

// Synchronet's DORINFO1.DEF: upper-cased, its lines ended by LF alone on Linux.
inline constexpr std::string_view kSynchronetDorinfo =
    "VERTRAUEN\n"
    "DIGITAL\n"
    "MAN\n"
    "COM1\n"
    "38400 BAUD,N,8,1\n"
    "0\n"
    "JOHN\n"
    "SMITH\n"
    "ANYTOWN, CA\n"
    "1\n"
    "50\n"
    "45\n"
    "-1\n";

// WWIV's for a telnet caller: no port and a speed of 0, and a caller without ANSI.
inline constexpr std::string_view kWwivDorinfo =
    "Harbour Lights\n"
    "Sysop\n"
    "\n"
    "COM0\n"
    "0 BAUD,N,8,1\n"
    "0\n"
    "Jane\n"
    "Doe\n"
    "Portsmouth\n"
    "0\n"
    "10\n"
    "30\n"
    "0\n";

// ENiGMA's DOOR32.SYS: telnet, the socket handle -1, its fixed 57600 and 546 minutes.
inline constexpr std::string_view kEnigmaDoor32 =
    "2\n"
    "-1\n"
    "57600\n"
    "Kestrel Hollow\n"
    "7\n"
    "John Smith\n"
    "Nightjar\n"
    "30\n"
    "546\n"
    "1\n"
    "3\n";

// Mystic's, which it writes as door32.sys in the node's temporary directory.
inline constexpr std::string_view kMysticDoor32 =
    "2\n"
    "5\n"
    "38400\n"
    "Mystic BBS v1.12 A48\n"
    "12\n"
    "Jane Q Doe\n"
    "Wren\n"
    "20\n"
    "75\n"
    "1\n"
    "2\n";

// DOOR.SYS in its 52-line form, the alias on line 36.
inline constexpr std::string_view kDoorSys52 =
    "COM1:\n"        // 1 the port
    "19200\n"        // 2 the caller's speed
    "8\n"            // 3 parity
    "1\n"            // 4 node
    "38400\n"        // 5 the rate to the modem
    "Y\n"            // 6 screen
    "N\n"            // 7 printer
    "Y\n"            // 8 page bell
    "Y\n"            // 9 caller alarm
    "Ann Lee\n"      // 10 full name
    "Leeds\n"        // 11 calling from
    "555 0100\n"     // 12 home phone
    "555 0101\n"     // 13 data phone
    "SECRET\n"       // 14 password
    "50\n"           // 15 security
    "12\n"           // 16 times on
    "01/15/27\n"     // 17 last date
    "7560\n"         // 18 seconds left
    "40\n"           // 19 minutes left
    "GR\n"           // 20 graphics
    "24\n"           // 21 page length
    "N\n"            // 22 expert
    "1,2,3\n"        // 23 conferences
    "1\n"            // 24 conference left from
    "12/31/99\n"     // 25 expiry
    "4\n"            // 26 record
    "Z\n"            // 27 protocol
    "0\n"            // 28 uploads
    "0\n"            // 29 downloads
    "0\n"            // 30 K today
    "9999\n"         // 31 K limit
    "02/03/70\n"     // 32 birthdate
    "C:\\BBS\\\n"    // 33 main directory
    "C:\\BBS\\GEN\n" // 34 gen directory
    "The Sysop\n"    // 35 sysop's name
    "Kite\n"         // 36 alias
    "none\n"         // 37 event time
    "Y\n"            // 38 error correcting
    "N\n"            // 39 ANSI in NG mode
    "Y\n"            // 40 record locking
    "7\n"            // 41 colour
    "0\n"            // 42 time credits
    "01/15/27\n"     // 43 new files scan
    "14:00\n"        // 44 this call
    "13:00\n"        // 45 last call
    "32768\n"        // 46 daily files
    "0\n"            // 47 files today
    "0\n"            // 48 K up
    "0\n"            // 49 K down
    "None\n"         // 50 comment
    "0\n"            // 51 doors opened
    "3\n";           // 52 messages left

// The first form, 31 lines: a local call (COM0:, speed 0) without ANSI.
inline constexpr std::string_view kDoorSys31 =
    "COM0:\n"
    "0\n"
    "8\n"
    "2\n"
    "N\n"
    "Y\n"
    "N\n"
    "Y\n"
    "Y\n"
    "BOB STONE\n"
    "DERBY\n"
    "555 0200\n"
    "555 0201\n"
    "PASSWORD\n"
    "10\n"
    "3\n"
    "01/14/27\n"
    "1500\n"
    "25\n"
    "NG\n"
    "24\n"
    "N\n"
    "1\n"
    "1\n"
    "01/01/99\n"
    "9\n"
    "X\n"
    "0\n"
    "0\n"
    "0\n"
    "999999\n";

enum class LineEnds { CrLf, Lf, Cr };

// The LF-ended text with each LF made the given line end.
inline std::string WithLineEnds(std::string_view text, LineEnds ends) {
  std::string out;
  for (char c : text) {
    if (c != '\n') {
      out.push_back(c);
    } else if (ends == LineEnds::CrLf) {
      out += "\r\n";
    } else {
      out.push_back(ends == LineEnds::Cr ? '\r' : '\n');
    }
  }
  return out;
}

}  // namespace kestrine::testing
