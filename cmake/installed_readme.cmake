# The README as installed: in the doc directory it stands beside the guide and its pictures,
# which lie under docs/ in the source, so a link into docs/ is made to lead there.
# Run with -DIN=README.md -DOUT=the copy to write.
file(READ "${IN}" text)
string(REPLACE "](docs/" "](" text "${text}")
file(WRITE "${OUT}" "${text}")
