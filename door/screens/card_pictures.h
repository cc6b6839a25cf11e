#pragma once
// The face-up picture of every card: 11 columns by 7 rows of code page 437 box characters
// on white, as ready-to-send text that moves the cursor from row to row itself, so one
// WriteText with the cursor on the top left corner draws the whole card.
#include <array>
#include <cstddef>
#include <string>

#include "door/poker/card.h"

namespace kestrine::screens {

inline constexpr std::size_t kCardPictureLength = 139;
inline constexpr int kCardWidth = 11;
inline constexpr int kCardHeight = 7;

struct CardPictures {
  std::array<std::array<std::string, poker::kSuits>, poker::kRanks> pictures;  // [rank - 1][suit - 1]

  const std::string& Of(poker::Rank rank, poker::Suit suit) const { return pictures[rank - 1][suit - 1]; }
  const std::string& Of(poker::CardFace face) const { return Of(face.rank, face.suit); }
};

CardPictures BuildCardPictures();
// The pictures every deal draws, built once.
const CardPictures& TheCardPictures();

}  // namespace kestrine::screens
