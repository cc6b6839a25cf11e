#pragma once
// The three stored ANSI pictures of the door: the title, the border block that is redrawn
// over the title to make it flash, and the main screen. Other screens write their values just
// after the labels of the main screen, so the places below are fixed.
#include <functional>
#include <string_view>

#include "door/terminal/terminal.h"

namespace kestrine::screens {

// The title, 80 by 23: clears the screen on a black background and ends with CR LF after
// the second line of the press-any-key prompt.
extern const std::string_view kTitlePicture;
// The shaded edges of the title's frame, drawn from column 19, row 23 upwards at the cursor
// and in the colour the caller has set (it selects none of its own). Ends with CR LF.
extern const std::string_view kFlashBlock;
// The main screen, 80 by 22: panels, menu, card table; rows 23 to 25 stay blank.
extern const std::string_view kMainScreenPicture;

void SendTitlePicture(terminal::Terminal& terminal);

// Called after every byte of the flash block; insideSequence is true while that byte left an
// escape sequence unfinished. Returning false stops the block there.
using FlashByteHook = std::function<bool(bool insideSequence)>;
// Sends the flash block one byte at a time. True when every byte was sent.
bool SendFlashBlock(terminal::Terminal& terminal, const FlashByteHook& afterByte);

void DrawMainScreenPicture(terminal::Terminal& terminal);

}  // namespace kestrine::screens
