# Entry points. `make run` starts the app, `make test` runs every test suite.
BUILD_DIR ?= build
RELEASE_DIR ?= build-release
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
DEPS_STAMP := $(BUILD_DIR)/.deps-installed
XVFB := xvfb-run -a -s "-screen 0 1280x800x24"

.PHONY: deps build release run sandbox test lint unit integration web-test web-lint e2e bench bench-chat-stream package package-test screenshot fuzz clean

$(DEPS_STAMP): scripts/install-deps web/package-lock.json $(wildcard e2e/package-lock.json) $(wildcard sandbox/package-lock.json)
	bash scripts/install-deps
	mkdir -p $(BUILD_DIR) && touch $@

deps:
	bash scripts/install-deps
	mkdir -p $(BUILD_DIR) && touch $(DEPS_STAMP)

$(BUILD_DIR)/build.ninja: CMakeLists.txt | $(DEPS_STAMP)
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: $(DEPS_STAMP) $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

release: $(DEPS_STAMP)
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_FLAGS) -DORLUNE_RELEASE=ON -DORLUNE_BUILD_TESTS=OFF
	cmake --build $(RELEASE_DIR)

run: build
	BUILD_DIR=$(BUILD_DIR) bash scripts/run-app

unit: build
	cd $(BUILD_DIR) && ctest --output-on-failure -R '^unit$$'

integration: build
	cd $(BUILD_DIR) && ctest --output-on-failure -R '^integration$$'

web-test: $(DEPS_STAMP)
	cd web && npm test --silent

sandbox: $(DEPS_STAMP)
	cd sandbox && npm start --silent

web-lint: $(DEPS_STAMP)
	cd web && npm run --silent lint

# Format and lint rules of the shell and the web client.
lint: build
	BUILD_DIR=$(BUILD_DIR) bash scripts/lint

e2e: build
	cd e2e && $(XVFB) dbus-run-session -- node --test --test-concurrency=1

test: build
	$(MAKE) --no-print-directory lint
	cd $(BUILD_DIR) && ctest --output-on-failure
	cd web && npm test --silent
	cd web && npm run --silent test:browser
	cd sandbox && npm test --silent
	$(MAKE) --no-print-directory e2e

bench: build
	$(XVFB) dbus-run-session -- bash bench/run

# Only the streaming benchmark of the chat screen (the last part of `make bench`).
bench-chat-stream: build
	$(XVFB) dbus-run-session -- node bench/chat-stream.mjs

# The Debian package, built by dpkg-buildpackage from debian/ into build-deb/.
package: $(DEPS_STAMP)
	bash packaging/build-package

# Builds the package, checks it with lintian and the metadata validators, installs it on this
# machine (root or sudo), opens an orlune:// link through it and purges it again.
package-test: $(DEPS_STAMP)
	bash packaging/test-package

# The software centres' screenshot, packaging/screenshots/chat.png: the real shell in a chat with
# a sandbox agent.
screenshot: build
	$(XVFB) dbus-run-session -- node packaging/take-screenshot.mjs

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) build-deb web/out web/.prerender

# Fuzzes the loopback listener's connection reading, request-line judge and redirect checks for a
# bounded time.
FUZZ_SECONDS ?= 60
fuzz:
	@command -v clang++ >/dev/null || { echo "fuzz needs clang++"; exit 1; }
	mkdir -p $(BUILD_DIR)/fuzz/corpus
	clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
	  tests/fuzz/loopback_fuzz.cpp src/oauth_loopback/redirect_uri.cpp \
	  src/oauth_loopback/request_line.cpp src/oauth_loopback/request_reader.cpp \
	  src/oauth_loopback/completion_page.cpp \
	  $$(pkg-config --cflags --libs glib-2.0) -o $(BUILD_DIR)/fuzz/loopback_fuzz
	$(BUILD_DIR)/fuzz/loopback_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=20000 -len_control=0 -print_final_stats=1 $(BUILD_DIR)/fuzz/corpus
