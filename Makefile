# make run   — install what is missing, build, start the editor in a window
# make test  — install what is missing, build, run every test
# make install PREFIX=/usr/local  — build, then install the programs, data, man pages and
#                                   desktop entry under PREFIX (DESTDIR is honoured)
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup build run test bench install clean

all: build

setup:
	@tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/zeltorix $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done
	@echo "== bench/tavrin_bench.sh"; bench/tavrin_bench.sh $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
