# Set-up, build and test on a Debian machine.
#   make test   installs what is missing, builds with sanitizers in build-test/, runs every test
#   make build  installs what is missing, builds the optimised programs in build/
#   make demo   the optimised build, then converts and renders the sample object and image

BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
JOBS ?= $(shell nproc)
PACKAGES = g++ cmake make pkg-config libgtest-dev zlib1g-dev libtinyxml-dev \
           libglpk-dev libfreeimage-dev libbenchmark-dev
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

export ASAN_OPTIONS = detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS = halt_on_error=1:print_stacktrace=1

.PHONY: deps configure build configure-test build-test test demo clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

# The programs a user runs: optimised, without sanitizers or tests.
configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DQEL_SANITIZE=OFF \
	    -DQEL_BUILD_TESTS=OFF

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The tests run on their own build with AddressSanitizer and UBSan.
configure-test: deps
	cmake -S . -B $(TEST_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_SANITIZE=ON \
	    -DQEL_BUILD_TESTS=ON

build-test: configure-test
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)

test: build-test
	cd $(TEST_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

DEMO_DIR = $(BUILD_DIR)/demo
DEMO_SAMPLE = samples/colouredPoints.xml
DEMO_IMAGE = samples/shapes.png

demo: build
	mkdir -p $(DEMO_DIR)
	$(BUILD_DIR)/convertQelToQel $(DEMO_SAMPLE) $(DEMO_DIR)/colouredPoints.qel
	$(BUILD_DIR)/convertQelToQel $(DEMO_DIR)/colouredPoints.qel $(DEMO_DIR)/colouredPoints.xml
	$(BUILD_DIR)/convertQelToQelPointList $(DEMO_DIR)/colouredPoints.qel \
	    $(DEMO_DIR)/colouredPointsList.xml
	$(BUILD_DIR)/convertFromQel $(DEMO_DIR)/colouredPoints.qel $(DEMO_DIR)/colouredPoints.png
	$(BUILD_DIR)/convertToQel -sQelTo=png $(DEMO_IMAGE) $(DEMO_DIR)/shapes.qel
	$(BUILD_DIR)/convertFromQel $(DEMO_DIR)/shapes.qel $(DEMO_DIR)/shapes.png
	@if cmp -s $(DEMO_SAMPLE) $(DEMO_DIR)/colouredPoints.xml; then \
	  echo "The XML read back from the compressed form equals the sample."; \
	else echo "The XML read back from the compressed form differs from the sample."; exit 1; fi
	@echo "Outputs:"
	@echo "  compressed object:  $(DEMO_DIR)/colouredPoints.qel"
	@echo "  XML read back:      $(DEMO_DIR)/colouredPoints.xml"
	@echo "  evaluated points:   $(DEMO_DIR)/colouredPointsList.xml"
	@echo "  rendered image:     $(DEMO_DIR)/colouredPoints.png"
	@echo "  converted image:    $(DEMO_DIR)/shapes.qel (from $(DEMO_IMAGE))"
	@echo "  rendered back:      $(DEMO_DIR)/shapes.qel.png, $(DEMO_DIR)/shapes.png"

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR)
