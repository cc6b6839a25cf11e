/*
 * Turns a hand's class into the announcement on row 23. EvaluateHand classifies the table's cards,
 * stores the class in the table and hands it to WriteClassMessage, which takes its words from
 * HandClassText. PlayHand later settles by the stored class.
 */
#include "door/screens/hand_messages.h"

#include <string>

namespace kestrine::screens {

std::string_view HandClassText(poker::HandClass handClass) {
  switch (handClass) {
    case poker::HandClass::Nothing: return "\x1b[37mYou have NOTHING?!";
    case poker::HandClass::LowPair: return "You Have One Pair \x1b[32m(Less than Jacks)";
    case poker::HandClass::TwoPairs: return "You Have Two Pairs";
    case poker::HandClass::ThreeOfAKind: return "You Have Three of A Kind";
    case poker::HandClass::Straight: return "You Have A Straight";
    case poker::HandClass::Flush: return "You Have A Flush!";
    case poker::HandClass::FullHouse: return "You Have a FULL HOUSE!";
    case poker::HandClass::FourOfAKind: return "YOU HAVE FOUR OF A KIND!!";
    case poker::HandClass::StraightFlush: return "You have a Straight Flush!";
    case poker::HandClass::RoyalFlush: return "YOU HAVE A ROYAL FLUSH!!!!!";
    case poker::HandClass::JacksOrBetter: return "\x1b[33mYou Have One Pair \x1b[32m(Greater than Jacks)";
  }
  return "";
}

void WriteClassMessage(terminal::Terminal& terminal, poker::HandClass handClass) {
  terminal.WriteText("\x1b[35m");
  terminal.MoveCursor(24, 23);
  terminal.WriteText(" HAND: ");
  terminal.MoveCursor(30, 23);
  // The 47 blanks cover columns 30 to 76, so a short message leaves nothing of a longer one behind
  // it.
  terminal.WriteText(std::string(47, ' '));
  terminal.MoveCursor(32, 23);
  // Bold yellow holds for texts without a colour of their own; a text that opens with a sequence,
  // as for Nothing, changes the colour but stays bold.
  terminal.WriteText("\x1b[33m\x1b[1m" + std::string(HandClassText(handClass)));
}

poker::HandClass EvaluateHand(terminal::Terminal& terminal, poker::PokerTable& table) {
  table.handClass = poker::ClassifyHand(table.hand);
  WriteClassMessage(terminal, table.handClass);
  return table.handClass;
}

}  // namespace kestrine::screens
