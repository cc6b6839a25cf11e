#!/usr/bin/env bash
# The install as a sysop meets it: `make install` into a scratch prefix from a build tree of its
# own with GoogleTest out of reach, every installed file looked at, a node laid out as the guide
# says, and a short call played through the installed kestrine-term --node, its keys typed by
# this script. Run from anywhere; CI runs it after `make test`.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
term_pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$term_pid" ]; then kill "$term_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "install check: $*" >&2
  exit 1
}
say() { echo "install check: $*"; }

prefix="$scratch/prefix"
build="$scratch/build"
make -C "$source_dir" --no-print-directory install PREFIX="$prefix" INSTALL_BUILD="$build" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "make install failed"; }

# GoogleTest was neither needed nor looked for: the tests are not in the build at all.
grep -q '^KESTRINE_TESTS:BOOL=OFF$' "$build/CMakeCache.txt" || fail "the install build has the tests on"
grep -q '^CMAKE_DISABLE_FIND_PACKAGE_GTest:[A-Z]*=ON$' "$build/CMakeCache.txt" || fail "GoogleTest was not kept out"
if grep -q '^GTest_DIR:PATH=/' "$build/CMakeCache.txt" || [ -e "$build/tests" ] || ls "$build"/bin/*_tests >/dev/null 2>&1; then
  fail "the install build configured or built the tests"
fi
say "installed without the tests"

# The programs, each answering for itself.
release="$(sed -n 's/^project(kestrine VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")"
[ -n "$release" ] || fail "no release number in CMakeLists.txt"
for program in kestrine kestrine-setup kestrine-admin kestrine-term; do
  [ -x "$prefix/bin/$program" ] || fail "no program $program"
  [ "$("$prefix/bin/$program" --version)" = "$program $release" ] || fail "$program --version is not \"$program $release\""
  "$prefix/bin/$program" --help | head -n 1 | grep -q "^usage: $program" || fail "$program --help shows no usage"
done
say "programs: kestrine kestrine-setup kestrine-admin kestrine-term $release"

# The manual pages, each one rendering without a warning.
for page in kestrine kestrine-setup kestrine-admin kestrine-term; do
  file="$prefix/share/man/man6/$page.6"
  [ -f "$file" ] || fail "no manual page $page.6"
  if command -v groff >/dev/null; then
    warnings="$(groff -man -Tutf8 -ww -z "$file" 2>&1)"
    [ -z "$warnings" ] || fail "$page.6: $warnings"
  elif command -v man >/dev/null; then
    man -l "$file" >/dev/null 2>&1 || fail "$page.6 does not render"
  fi
done
command -v groff >/dev/null || command -v man >/dev/null || say "neither groff nor man: the pages are not rendered"
say "manual pages render"

# The texts, and every file they link by a relative path where the link leads.
docs="$prefix/share/doc/kestrine"
pictures=0
for text in guide.md serial-line.md README.md; do
  [ -f "$docs/$text" ] || fail "no $text in $docs"
  while IFS= read -r link; do
    target="${link%%#*}"
    case "$target" in "" | *://*) continue ;; esac
    [ -f "$docs/$target" ] || fail "$text links $target, which is not installed"
    case "$target" in *.png) pictures=$((pictures + 1)) ;; esac
  done < <(grep -o '](\([^)]*\))' "$docs/$text" | sed 's/^](\(.*\))$/\1/')
done
[ "$pictures" -gt 0 ] || fail "the guide and the README link no pictures"
say "the guide, serial-line.md and the README, with $pictures pictures linked"

# The template: the sysop's files, and nothing that comes from the BBS or from kestrine-setup.
template="$prefix/share/kestrine/template"
[ "$(cd "$template" && ls | tr '\n' ' ')" = "KESTCHAL.POK KESTRINE.INI KESTUSER.DAT OPEN.POK setup.pok " ] ||
  fail "the template holds $(cd "$template" && ls | tr '\n' ' ')"
cmp -s "$template/KESTRINE.INI" "$source_dir/sample/KESTRINE.INI" || fail "the template's KESTRINE.INI is not the sample's"
say "the template"

# A node as the guide lays it out.
node="$scratch/bbs/doors/kestrine/node1"
mkdir -p "$node"
cp "$template"/* "$node"/
(cd "$node" && printf 'Install Check BBS\n.\n1\n30\n500\nN\n' | "$prefix/bin/kestrine-setup" >"$scratch/setup.out" 2>&1) ||
  { cat "$scratch/setup.out" >&2; fail "kestrine-setup failed"; }
ls "$node" | grep -qix 'kestrine.dat' || fail "kestrine-setup wrote no KESTRINE.DAT"
printf 'INSTALL CHECK BBS\r\nSAMPLE\r\nSYSOP\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nANN\r\nLEE\r\nANYTOWN, EARTH\r\n1\r\n100\r\n60\r\n' \
  >"$node/DORINFO1.DEF"
ln -s /dev/tty "$node/com1"

# The call: kestrine-term's keys come from a pipe this script holds open, its screen goes to a
# file that is read back as text (each cursor placing read as a blank).
mkfifo "$scratch/keys"
# A call that never ends cannot hold up the check: it is given two minutes.
timeout 120 "$prefix/bin/kestrine-term" --node "$node" <"$scratch/keys" >"$scratch/screen" 2>&1 &
term_pid=$!
exec 3>"$scratch/keys"
seen=0
shown_since_last() {
  tail -c +"$((seen + 1))" "$scratch/screen" | tr -d '\r' | tr '\n' ' ' |
    sed 's/\x1b\[[0-9]*;[0-9]*H/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g; s/  */ /g'
}
# Waits until text has come after the previous match and the door has gone quiet (waiting for
# a key), for 3 seconds at most; the next match starts after what was shown.
wait_for() {
  local text="$1" size=-1 tries=0 quiet=0
  until shown_since_last | grep -qF -- "$text"; do
    tries=$((tries + 1))
    [ "$tries" -le 150 ] || fail "never shown: $text; the screen since the last step: $(shown_since_last)"
    kill -0 "$term_pid" 2>/dev/null || fail "kestrine-term ended before showing: $text"
    sleep 0.2
  done
  until [ "$size" = "$(stat -c %s "$scratch/screen")" ] || [ "$quiet" -ge 10 ]; do
    size="$(stat -c %s "$scratch/screen")"
    quiet=$((quiet + 1))
    sleep 0.3
  done
  seen="$size"
}
type_keys() { printf '%b' "$1" >&3; }

wait_for 'Press Any Key To Continue'; type_keys '\r'
wait_for 'COLOUR MONITOR'; type_keys 'Y'
wait_for 'Press ANY KEY'; type_keys ' '
wait_for 'take your seat'; type_keys '\r'
wait_for 'WELCOME to The Kestrine Poker'; type_keys '\r'
wait_for 'waiting challenges'; type_keys '\r'
wait_for 'Enter amount to bet'; type_keys '10\r'
wait_for 'Deal Hand'; type_keys 'Q'
wait_for 'Are you sure'; type_keys 'Y\r'
# The keys stay open until the door has ended the call: their end would be a hang-up.
status=0
wait "$term_pid" || status=$?
term_pid=""
exec 3>&-
[ "$status" -eq 0 ] || fail "kestrine-term ended with $status: $(tail -c 300 "$scratch/screen")"
grep -q "kestrine-term: the door has ended the call (the door's exit code 0)" "$scratch/screen" ||
  fail "the door did not end the call itself: $(tail -c 300 "$scratch/screen")"

log="$node/kestrine.log"
[ -f "$log" ] || fail "the door wrote no log"
grep -q '\] Ann Lee: call started (COM 1 at 38400 bit/s)$' "$log" || fail "the log has no call started: $(cat "$log")"
grep -q '\] Ann Lee: call ended: quit$' "$log" || fail "the log has no call ended with quit: $(cat "$log")"
[ "$(readlink "$node/com1")" = /dev/tty ] || fail "the node's com1 was changed"
[ "$(stat -c %s "$node/KESTUSER.DAT")" -eq 78 ] || fail "the player was not saved"
say "a call through kestrine-term --node: $(tr '\n' '|' <"$log")"
say "all well"
