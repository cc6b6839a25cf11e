#pragma once
// The three kinds of drop file the door reads, told apart by their lines, not their names: a
// BBS may write any of them under any name (DORINFO3.DEF, a node's door32.sys).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine {

enum class DropKind {
  Dorinfo,  // DORINFO1.DEF: the BBS's name first, the caller's first and last name on lines 7 and 8
  Door32,   // DOOR32.SYS: the comm type (0 local, 1 serial, 2 telnet) first, about 11 lines
  DoorSys,  // DOOR.SYS: the port ("COM1:", "COM0:" for local) first, 31 or 52 lines
};

// The kind whose first line the file's first line is; a DORINFO1.DEF otherwise. The number of
// lines does not decide: a BBS may cut the file short or add lines of its own after the last.
DropKind DropKindOf(const std::vector<std::string>& lines);

// The name the kind goes by: "DORINFO1.DEF", "DOOR32.SYS", "DOOR.SYS".
std::string_view DropKindName(DropKind kind);

// The last line of the kind that the door reads with the real name.
std::size_t LastLineRead(DropKind kind);

}  // namespace kestrine
