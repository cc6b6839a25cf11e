#pragma once
// Small readers for writing poker tests the way the screens are described: texts with \e and
// \xNN escapes, and hands written as "10H JH QH KH AH".
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

#include "door/poker/card.h"

namespace kestrine::poker::testing {

// Reads \e (escape), \xNN (that byte), \r, \n and \\ ; everything else stands for itself.
inline std::string Escaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char kind = text[++i];
    if (kind == 'e') out += '\x1b';
    else if (kind == 'r') out += '\r';
    else if (kind == 'n') out += '\n';
    else if (kind == '\\') out += '\\';
    else if (kind == 'x') {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      throw std::invalid_argument("unknown escape");
    }
  }
  return out;
}

// One card as rank and suit letters: A 2..10 J Q K, then H D C S.
inline CardFace Face(std::string_view text) {
  std::string_view rankText = text.substr(0, text.size() - 1);
  Rank rank = 0;
  if (rankText == "A") rank = kAce;
  else if (rankText == "J") rank = kJack;
  else if (rankText == "Q") rank = kQueen;
  else if (rankText == "K") rank = kKing;
  else rank = static_cast<Rank>(std::stoi(std::string(rankText)));
  std::string_view suits = "HDCS";
  auto suit = static_cast<Suit>(suits.find(text.back()) + 1);
  return {rank, suit};
}

inline Hand MakeHand(std::string_view text) {
  Hand hand;
  int position = 1;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) hand.Set(position++, Face(text.substr(start, end - start)));
    start = end + 1;
  }
  if (position != kHandSize + 1) throw std::invalid_argument("a hand has five cards");
  return hand;
}

}  // namespace kestrine::poker::testing
