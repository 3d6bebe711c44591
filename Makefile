# The two commands of the README:
#   make run   - install what is missing, build, start the program on the default database
#   make test  - install what is missing (PostgreSQL included), build, run every test on both engines
BUILD ?= build
JOBS ?= $(shell nproc)
# ccache: precompiled headers are cacheable only with this sloppiness; paths are hashed relative to the
# clone and the working folder is left out, so a second clone at another path hits the same entries.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_MAXSIZE := 5G

.PHONY: all deps test-deps configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

test-deps:
	@bash scripts/install-deps.sh --test

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	./$(BUILD)/zqhrmw

test: test-deps
	@$(MAKE) --no-print-directory build
	bash scripts/run-tests.sh $(BUILD)

bench: deps
	@$(MAKE) --no-print-directory build
	bash scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
