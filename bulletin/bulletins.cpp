/*
 * Draws the players once into a screen model and renders it as three texts in memory; writing them
 * to disk is a separate step that needs only those texts.
 */
#include "bulletin/bulletins.h"

#include "bulletin/bulletin_screen.h"
#include "bulletin/screen_files.h"
#include "common/file_replace.h"

namespace kestrine::bulletin {

Bulletins DrawBulletins(const players::PlayerTable& players, int top, int minHands, std::string_view bbsName,
                        const DateTime& when) {
  const terminal::ScreenModel screen = DrawBulletinScreen(players, top, minHands, bbsName, when);
  std::string title = "The Kestrine Poker";
  if (!bbsName.empty()) title += " at " + std::string(bbsName);
  // The title still holds the BBS's name as given, so it is made screen-safe here.
  return Bulletins{AnsiFile(screen), AsciiFile(screen), HtmlPage(screen, players::ScreenSafeName(title))};
}

Status WriteBulletins(FileSystem& files, const std::filesystem::path& dir, const Bulletins& bulletins) {
  // Array order is writing order: if kestrine.asc fails, kestrine.ans is already new.
  const std::pair<std::string_view, const std::string*> written[] = {
      {kAnsiFileName, &bulletins.ansi}, {kAsciiFileName, &bulletins.ascii}, {kHtmlFileName, &bulletins.html}};
  for (const auto& [name, contents] : written) {
    if (Status replaced = ReplaceFileContents(files, dir / name, *contents); !replaced.ok()) return replaced;
  }
  return {};
}

}  // namespace kestrine::bulletin
