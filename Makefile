# The two everyday commands: `make run` and `make test`.
.PHONY: setup run build test bench install clean

JOBS ?= $(shell nproc)

setup:
	@scripts/setup.sh

# The program alone: the tests are built by `make test`.
build: setup
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target zoetrix

run: build
	./build/zoetrix

test: setup
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	scripts/release_checks.sh $(JOBS)

# The release program, its manual, desktop entry and icon under PREFIX (the configured prefix when not given).
install: build
	cmake --install build $(if $(PREFIX),--prefix $(PREFIX))

bench: setup
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	scripts/bench.sh build-bench

clean:
	rm -rf build build-asan build-bench
