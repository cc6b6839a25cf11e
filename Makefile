# Two entry points: `make test` builds and runs every test, `make play` starts a local game.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_DIR ?= $(BUILD)/play
PLAY_REMOTE_DIR ?= $(BUILD)/play-remote

.PHONY: all build test test-long sanitize play play-remote screenshots clean bench fuzz install

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE long

# The fault tests at length: many trials of each kind (minutes, not seconds).
test-long: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L long

# The whole suite again in a build of its own under AddressSanitizer and UndefinedBehaviorSanitizer.
# The options reach the door and the other programs through the tests that start them; a finding
# aborts the program, which fails its test (and LeakSanitizer looks at every program's end).
sanitize: export ASAN_OPTIONS = detect_leaks=1:abort_on_error=1
sanitize: export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1:abort_on_error=1
sanitize:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRINE_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS) -LE long

# A fresh sample BBS directory each time, so a game never starts on yesterday's leftovers.
play: build
	rm -rf $(PLAY_DIR)
	mkdir -p $(PLAY_DIR)
	cp -r sample/. $(PLAY_DIR)/
	# The sample's COM 1 is this terminal, so the local game opens no serial port.
	ln -s /dev/tty $(PLAY_DIR)/com1
	cd $(PLAY_DIR) && ../bin/kestrine -L

# The programs for a BBS, in a Release build of their own without the tests, so that GoogleTest
# is neither needed nor looked for (nor found, were anything to look): installed under PREFIX
# (DESTDIR honoured) with their manual pages, the guide with its pictures, the README and the
# template door directory. Unused, the variable that keeps GoogleTest out is not worth a warning.
PREFIX ?= /usr/local
INSTALL_BUILD ?= build-install
install:
	cmake -S . -B $(INSTALL_BUILD) --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DKESTRINE_TESTS=OFF \
	  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(INSTALL_BUILD) --prefix "$(PREFIX)"

# The same sample directory, played as a caller would: kestrine-term starts the door on a
# pseudo-terminal of its own, links it as com1 and shows the call here. Ctrl-] hangs up.
play-remote: build
	rm -rf $(PLAY_REMOTE_DIR)
	mkdir -p $(PLAY_REMOTE_DIR)
	cp -r sample/. $(PLAY_REMOTE_DIR)/
	$(BUILD)/bin/kestrine-term --door $(PLAY_REMOTE_DIR)

# A scripted call's screens, from the door's own screen model, as ANSI files and as PNG
# (Debian's ansilove draws them in the PC's font: apt-get install ansilove), and the hand as a
# UTF-8 terminal shows it, each cell its Unicode character in DejaVu Sans Mono, drawn by
# headless Chromium (apt-get install chromium; it will not start as root with its sandbox).
screenshots: build
	$(BUILD)/bin/kestrine-screenshots docs/screenshots
	@command -v ansilove >/dev/null || { echo "ansilove is missing: apt-get install ansilove"; exit 1; }
	for ans in docs/screenshots/*.ans; do ansilove -q -o "$${ans%.ans}.png" "$$ans" || exit 1; done
	@command -v chromium >/dev/null || { echo "chromium is missing: apt-get install chromium"; exit 1; }
	rows=$$(sed -n '/<pre/,/<\/pre>/p' docs/screenshots/hand-utf8.html | wc -l) && \
	scratch=$$(mktemp -d) && HOME=$$scratch timeout 120 chromium --headless \
	    $$([ "$$(id -u)" -ne 0 ] || echo --no-sandbox) --disable-gpu --hide-scrollbars \
	    --force-prefers-reduced-motion --force-device-scale-factor=1 \
	    --window-size=694,$$((rows * 16 + 32)) \
	    --screenshot=$(CURDIR)/docs/screenshots/hand-utf8.png \
	    file://$(CURDIR)/docs/screenshots/hand-utf8.html >$$scratch/chromium.log 2>&1 \
	  || { cat $$scratch/chromium.log; rm -rf $$scratch; exit 1; }; rm -rf $$scratch

# Builds the benchmarks (Google Benchmark is installed when missing, as root) and runs them all.
bench:
	@dpkg -s libbenchmark-dev >/dev/null 2>&1 || { \
	  if [ "$$(id -u)" = 0 ]; then apt-get update -qq && apt-get install -y -qq libbenchmark-dev >/dev/null; \
	  else echo "Google Benchmark is missing: apt-get install libbenchmark-dev"; exit 1; fi; }
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKESTRINE_BENCH=ON -DKESTRINE_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	bench/run_all.sh $(BUILD)-bench/bin

# The fuzz targets (clang and libFuzzer), each run FUZZ_SECONDS from its seeds in fuzz/corpus/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DKESTRINE_FUZZ=ON -DKESTRINE_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run_targets.sh $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
