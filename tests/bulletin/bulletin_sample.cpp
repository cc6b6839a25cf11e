// kestrine-bulletin-sample DIR: the score bulletins of a fixed sample table written into DIR,
// for docs/bulletin/render.sh to draw and compare.
#include <cstdio>
#include <filesystem>

#include "bulletin/bulletins.h"
#include "common/system_file_system.h"
#include "tests/bulletin/bulletin_fixtures.h"

int main(int argc, char** argv) {
  using kestrine::bulletin::testing::Player;
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrine-bulletin-sample DIR\n");
    return 2;
  }
  // A tie for first place by average, one for second by bank, a newcomer whose one hand won
  // keeps him off the average list (of players with 10 hands or more) and a name with a code
  // page 437 letter.
  const kestrine::players::PlayerTable table({
      Player("Ann Example", 1250, 40, 19),    Player("Bob Sample", 500, 10, 6),
      Player("Cid Newcomer", 500, 1, 1),      Player("Dee Player", 80.4, 20, 12),
      Player("Jos\x82 Ejemplo", 2310, 62, 30), Player("Eve Late", 35, 12, 2),
  });
  const kestrine::DateTime when{2026, 12, 22, 6, 0, 0};
  const kestrine::bulletin::Bulletins bulletins =
      kestrine::bulletin::DrawBulletins(table, 10, 10, "Kestrel Nest BBS", when);
  kestrine::SystemFileSystem files;
  if (const kestrine::Status error = kestrine::bulletin::WriteBulletins(files, argv[1], bulletins); !error.ok()) {
    std::fprintf(stderr, "kestrine-bulletin-sample: %s\n", error.Text().c_str());
    return 1;
  }
  return 0;
}
