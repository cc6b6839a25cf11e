#pragma once
// The message line's announcement of a hand's class.
#include <string_view>

#include "door/poker/hand_class.h"
#include "door/poker/table.h"
#include "door/terminal/terminal.h"

namespace kestrine::screens {

// What the message line says for a class, after its colour sequence.
std::string_view HandClassText(poker::HandClass handClass);
// The class message on row 23, clearing the previous one.
void WriteClassMessage(terminal::Terminal& terminal, poker::HandClass handClass);
// Classifies the table's hand, keeps the result as the table's handClass and announces it.
poker::HandClass EvaluateHand(terminal::Terminal& terminal, poker::PokerTable& table);

}  // namespace kestrine::screens
