# Two entry points: `make test` builds and runs every test, `make play` starts a local game.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_DIR ?= $(BUILD)/play

.PHONY: all build test test-long play clean bench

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

# A fresh sample BBS directory each time, so a game never starts on yesterday's leftovers.
play: build
	rm -rf $(PLAY_DIR)
	mkdir -p $(PLAY_DIR)
	cp -r sample/. $(PLAY_DIR)/
	# The sample's COM 1 is this terminal, so the local game opens no serial port.
	ln -s /dev/tty $(PLAY_DIR)/com1
	cd $(PLAY_DIR) && ../bin/kestrine -L

bench:
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKESTRINE_BENCH=ON -DKESTRINE_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)

clean:
	rm -rf $(BUILD)
