# Set-up, build and test on a Debian machine.
#   make test   installs what is missing, builds with sanitizers, runs every test
#   make build  the same build without running the tests
#   make demo   the same build, then converts and renders the sample object

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PACKAGES = g++ cmake make pkg-config libgtest-dev zlib1g-dev libtinyxml-dev \
           libglpk-dev libfreeimage-dev
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

export ASAN_OPTIONS = detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS = halt_on_error=1:print_stacktrace=1

.PHONY: deps configure build test demo clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -DQEL_SANITIZE=ON

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

DEMO_DIR = $(BUILD_DIR)/demo
DEMO_SAMPLE = samples/colouredPoints.xml

demo: build
	mkdir -p $(DEMO_DIR)
	$(BUILD_DIR)/convertQelToQel $(DEMO_SAMPLE) $(DEMO_DIR)/colouredPoints.qel
	$(BUILD_DIR)/convertQelToQel $(DEMO_DIR)/colouredPoints.qel $(DEMO_DIR)/colouredPoints.xml
	$(BUILD_DIR)/convertQelToQelPointList $(DEMO_DIR)/colouredPoints.qel \
	    $(DEMO_DIR)/colouredPointsList.xml
	$(BUILD_DIR)/convertFromQel $(DEMO_DIR)/colouredPoints.qel $(DEMO_DIR)/colouredPoints.png
	@if cmp -s $(DEMO_SAMPLE) $(DEMO_DIR)/colouredPoints.xml; then \
	  echo "The XML read back from the compressed form equals the sample."; \
	else echo "The XML read back from the compressed form differs from the sample."; exit 1; fi
	@echo "Outputs:"
	@echo "  compressed object:  $(DEMO_DIR)/colouredPoints.qel"
	@echo "  XML read back:      $(DEMO_DIR)/colouredPoints.xml"
	@echo "  evaluated points:   $(DEMO_DIR)/colouredPointsList.xml"
	@echo "  rendered image:     $(DEMO_DIR)/colouredPoints.png"

clean:
	rm -rf $(BUILD_DIR)
