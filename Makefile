# Two entry points: `make test` builds and runs every test, `make play` starts a local game.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_DIR ?= $(BUILD)/play

.PHONY: all build test play clean bench fuzz

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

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
