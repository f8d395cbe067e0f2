# Tonalwayfarer: every target installs what it needs first (Debian packages, only when missing).
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# What an installed game is made of; the test programs are not needed for it.
INSTALLED_TARGETS = tonalwayfarer assets shaders icons packaging_files
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(LAUNCHER)

.PHONY: build run test check bench bench-web demo install package pictures web web-test serve-web clean

build:
	@scripts/install-deps.sh build
	@$(CONFIGURE) -DTW_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@echo "Built: $(BUILD)/game/tonalwayfarer (run it with 'make run')"

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display available (DISPLAY is not set); 'make demo' records a play-through instead"; \
	  exit 1; fi
	@cd $(BUILD)/game && ./tonalwayfarer

# The whole suite: the page is built first, so that the browser tests (labelled web) run among the others; here
# a missing page fails them rather than skipping them.
test:
	@scripts/install-deps.sh build test web webtest
	@$(CONFIGURE) -DTW_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@scripts/build-web.sh $(BUILD) $(JOBS)
	@cd $(BUILD) && TW_WEB_REQUIRED=1 ctest --output-on-failure -j$(JOBS)
	@scripts/asan-check.sh $(BUILD)-asan $(BUILD)

# The edit-test loop: everything but the tests labelled slow (whole autopilot plays, the hostile-data table) and
# the sanitizer play-through; `make test` stays the whole suite. The quick browser tests run when the page has
# been built once (`make web`), brought up to date first; without it they are left out, with one line.
check:
	@scripts/install-deps.sh build test
	@$(CONFIGURE) -DTW_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@if [ -f $(BUILD)/web/index.html ]; then \
	  scripts/install-deps.sh web webtest && scripts/build-web.sh $(BUILD) $(JOBS) && \
	  cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE slow; \
	else \
	  echo "make check: no page in $(BUILD)/web, so the browser tests are left out ('make web' builds it)"; \
	  cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE 'slow|web'; \
	fi

bench:
	@scripts/install-deps.sh build bench
	@$(CONFIGURE) -DTW_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@scripts/bench.sh $(BUILD)

# The browser page against the desktop build, both playing the autopilot's route on this machine: figures in
# $(BUILD)/bench-web.json. BENCH_WEB_ARGS passes options: --size W H (1200 800), --frames N (900), --seconds S (20).
BENCH_WEB_ARGS ?=
bench-web:
	@scripts/install-deps.sh build bench web webtest
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target assets shaders tonalwayfarer-autopilot
	@scripts/bench-web.sh $(BUILD) $(JOBS) $(BENCH_WEB_ARGS)

demo:
	@scripts/install-deps.sh build demo
	@$(CONFIGURE) -DTW_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@scripts/demo.sh $(BUILD)

# The Debian games layout: $(PREFIX)/games/tonalwayfarer and its data in $(PREFIX)/share/games/tonalwayfarer.
install:
	@scripts/install-deps.sh build
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target $(INSTALLED_TARGETS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# build/tonalwayfarer_<version>_amd64.deb, its Depends computed from the shared libraries by dpkg-shlibdeps.
package:
	@scripts/install-deps.sh build package
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target $(INSTALLED_TARGETS)
	@cd $(BUILD) && cpack -G DEB
	@echo "Packaged: $$(ls $(BUILD)/tonalwayfarer_*_amd64.deb) (install it with 'apt install ./$$(ls $(BUILD)/tonalwayfarer_*_amd64.deb)')"

# The README's pictures: the menu and each room, as the autopilot sees them, small enough to commit.
pictures:
	@scripts/install-deps.sh build pictures
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target $(INSTALLED_TARGETS) tonalwayfarer-autopilot
	@scripts/pictures.sh $(BUILD) docs

# The browser page in $(BUILD)/web, with the data the desktop build generates.
web:
	@scripts/install-deps.sh build web
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target assets
	@scripts/build-web.sh $(BUILD) $(JOBS)

# The browser tests of `make test` alone (`ctest -L web`): the page built and played in headless Chromium.
web-test:
	@scripts/install-deps.sh build test web webtest
	@$(CONFIGURE) -DTW_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target assets
	@scripts/build-web.sh $(BUILD) $(JOBS)
	@cd $(BUILD) && TW_WEB_REQUIRED=1 ctest --output-on-failure -L web

# Serves the page on this machine only; PORT picks another port.
PORT ?= 8000
serve-web: web
	@echo "Tonalwayfarer in the browser: http://127.0.0.1:$(PORT)/ (Ctrl+C stops the server)"
	@python3 -m http.server $(PORT) --bind 127.0.0.1 --directory $(BUILD)/web

clean:
	rm -rf $(BUILD)
