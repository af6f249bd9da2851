# The two commands of the README. Both install what is missing, configure and build.
SHELL := /bin/bash
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: deps configure build run test test-unit asan bench screens clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run-local $(BUILD)

# Sanitizer build of the unit tests.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_WERROR=ON \
	  -DORVANE_SANITIZE=ON -DORVANE_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build asan
	ctest --test-dir $(BUILD) --output-on-failure -j 1
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) -L unit --output-on-failure -j 1

test-unit: build
	ctest --test-dir $(BUILD) -L unit --output-on-failure

# Every screen and state of the pill and the settings window, in the four languages at 100 %,
# 150 % and 200 %, as PNG files in $(BUILD)/screens, to look at.
screens: build
	rm -rf $(BUILD)/screens && mkdir -p $(BUILD)/screens
	ORVANE_PANEL_SNAPSHOTS=$(CURDIR)/$(BUILD)/screens ORVANE_PILL_SNAPSHOTS=$(CURDIR)/$(BUILD)/screens \
	  QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) -R 'tst_(panel_shell|sign_in|correction_view|kleos_page|pill_view|settings|shortcut|texts|recordings)' --output-on-failure
	@echo "screens: $$(ls $(BUILD)/screens | wc -l) pictures in $(BUILD)/screens"

# Benchmarks print figures; they never pass or fail and `make test` does not run them.
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $$(find $(BUILD)/bench -maxdepth 1 -type f -executable -name 'bench_*' | sort); do \
	  echo "== $$(basename $$b)"; $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
