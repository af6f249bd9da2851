# The two commands of the README. Both install what is missing, configure and build.
SHELL := /bin/bash
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := config_file session_file pill_file kept_file outbox_sidecar correction_file speech_answer \
  firestore_document service_answer
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
# Worktrees and clean clones share cache entries (debug info then names the first directory).
export CCACHE_NOHASHDIR := 1
# Compilations that use a precompiled header are cached only with these.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: deps configure build run test test-unit asan bench screens crash fuzz clean windows

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds only what it runs, the program and the stand-in.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target orvane_desktop localcloud
	scripts/run-local $(BUILD)

# Sanitizer build of the unit tests, the crash harness and the full-disk runs.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_WERROR=ON \
	  -DORVANE_SANITIZE=ON -DORVANE_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build asan
	ctest --test-dir $(BUILD) --output-on-failure -j 1
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) -L unit --output-on-failure -j 1
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) -R '^(crash_harness|full_disk)$$' --output-on-failure -j 1

test-unit: build
	ctest --test-dir $(BUILD) -L unit --output-on-failure

# Every screen and state of the pill and the settings window, in the four languages at 100 %,
# 150 % and 200 %, and every screen in the window at its smallest, as PNG files in
# $(BUILD)/screens, to look at.
screens: build
	rm -rf $(BUILD)/screens && mkdir -p $(BUILD)/screens
	ORVANE_PANEL_SNAPSHOTS=$(CURDIR)/$(BUILD)/screens ORVANE_PILL_SNAPSHOTS=$(CURDIR)/$(BUILD)/screens \
	  QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) -R 'tst_(panel_shell|panel_accessibility|sign_in|correction_view|kleos_page|pill_view|settings|shortcut|texts|recordings)' --output-on-failure
	@echo "screens: $$(ls $(BUILD)/screens | wc -l) pictures in $(BUILD)/screens"

# The Windows program, cross-built with MinGW-w64: $(BUILD)-windows/orvane_desktop/ holds the exe,
# its assets and DLLs, ready to copy to a Windows machine. It needs the MinGW Qt and libcurl that
# scripts/windows-deps builds once into ~/.cache/orvane-windows (and says so when they are missing).
windows:
	scripts/windows-program $(BUILD)-windows -j$(JOBS)

# Benchmarks print figures; they never pass or fail and `make test` does not run them.
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $$(find $(BUILD)/bench -maxdepth 1 -type f -executable -name 'bench_*' | sort); do \
	  echo "== $$(basename $$b)"; $$b || exit 1; done

# The pill process killed 100 times at chosen instants (fixed seeds), restarted, and what the
# account holds compared with what was made; prints the figures.
crash: configure
	cmake --build $(BUILD) -j $(JOBS) --target crash_worker localcloud
	python3 tests/crash/crash_harness.py $(BUILD) --kills 100

# Each fuzz target under libFuzzer with ASan and UBSan for FUZZ_SECONDS. New inputs go to
# $(FUZZ_BUILD)/corpus, failures to $(FUZZ_BUILD)/crashes; a failing input belongs in
# fuzz/corpus/<target>/ once mended, where `make test` replays it.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@failed=0; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/crashes/$$t; \
	  ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/ $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t \
	    > $(FUZZ_BUILD)/$$t.log 2>&1 || failed=1; \
	  echo "$$t: $$(grep -h 'stat::number_of_executed_units' $(FUZZ_BUILD)/$$t.log | awk '{print $$2}') executions," \
	    "$$(ls $(FUZZ_BUILD)/crashes/$$t | wc -l) findings"; \
	done; exit $$failed

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
