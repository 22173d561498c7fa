# Word Island: `make run` and `make test` (see README.md).
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DWI_WERROR=ON
endif

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: run test sanitize build deps bench clean install

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

# The tests (and benchmarks) on: a build dir that `make run` configured without them gets them.
build: deps $(BUILD)/build.ninja
	@cmake -S . -B $(BUILD) -DWI_TESTS=ON -DWI_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game (and what it links): no test framework is installed or needed; the tests, tools
# and benchmarks wait for `make test`.
run:
	@bash scripts/install-deps game
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWI_TESTS=$(if $(wildcard /usr/include/gtest/gtest.h),ON,OFF) -DWI_BENCH=$(if $(wildcard /usr/include/benchmark/benchmark.h),ON,OFF) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target wordisland
	./$(BUILD)/wordisland

# The game, its data and its desktop files, e.g. make install PREFIX=/usr DESTDIR=/tmp/pkg
install:
	@bash scripts/install-deps game
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DWI_TESTS=$(if $(wildcard /usr/include/gtest/gtest.h),ON,OFF) -DWI_BENCH=$(if $(wildcard /usr/include/benchmark/benchmark.h),ON,OFF) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target wordisland
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWI_SANITIZE=ON -DWI_SHARED_LIBS=ON -DWI_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-asan
