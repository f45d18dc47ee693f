# Set-up, build, run and test. `make run` installs what is missing,
# configures, builds and starts velmo (under xvfb-run when there is no
# display); `make test` does the same set-up and runs every test through
# CTest. `make run ARGS=drawing.vlz` opens a drawing at start.

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display: velmo runs under xvfb-run (Ctrl+C ends it)"; \
	  xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/velmo $(ARGS); \
	else \
	  $(BUILD_DIR)/velmo $(ARGS); \
	fi

test: build
	ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure --timeout 600

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)
