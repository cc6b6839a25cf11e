#pragma once
// The places on the main screen that several screens share.
namespace kestrine::screens {

struct Place {
  int column;
  int row;
};

// Where a screen asks for Enter, over the shaded bar of row 12.
inline constexpr Place kPromptPlace{27, 12};
// The minutes left in the status panel.
inline constexpr Place kTimeLeftPlace{21, 10};
// "Please RESPOND!" when the caller has been idle for a while.
inline constexpr Place kIdleWarningPlace{53, 10};
// The right-hand panel the menus and the screens they open share: columns 32 to 78.
inline constexpr Place kRightPanelTop{32, 2};
inline constexpr int kRightPanelLastRow = 10;

}  // namespace kestrine::screens
