# make run   — install what is missing, build the editor (only), start it in a window
# make test  — install what is missing, build, run every test
# make install PREFIX=/usr/local  — build, then install the programs, data, man pages and
#                                   desktop entry under PREFIX (DESTDIR is honoured)
# make check-sanitize — every test built with AddressSanitizer and UndefinedBehaviorSanitizer
# make fuzz  — build the fuzz targets (clang) and run each for FUZZ_SECONDS
# make monkey SEEDS=N — the monkey test's random run of the editor, for N seeds
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SEEDS ?= 20

.PHONY: all setup configure build run test bench install clean check-sanitize fuzz monkey

all: build

setup:
	@tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the window needs: the editor and its data, not the tests and benchmarks.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zeltorix data
	$(BUILD)/zeltorix $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done
	@echo "== bench/tavrin_bench.sh"; bench/tavrin_bench.sh $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# Every report is fatal. The one suppression is D-Bus's leak at SDL's start-up. The window runs
# with SDL's software renderer: Mesa unloads its GL driver at exit, after which LeakSanitizer
# takes the blocks that the driver's globals held for leaks, with no stack to tell them by.
check-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_SANITIZE=address,undefined >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
	  ctest --output-on-failure -j $(JOBS)

fuzz:
	@tools/setup.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

monkey: build
	cd $(BUILD) && ZX_MONKEY_SEEDS=$(SEEDS) ./editor_tests --gtest_filter='Monkey.*'

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
