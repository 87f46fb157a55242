# Shared by the scripts: installs what the build and tests need, then configures and builds.
# Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages: the toolchain, Qt 6 Widgets with its X11 platform plugin, the test
# libraries (GoogleTest, Boost.Multiprecision for the exact model), Xvfb and X11 for the
# desktop smoke test, a window manager (openbox) with xdotool and xprop/xwininfo (x11-utils)
# for the error dialog's test under it, the validators of the installed desktop entry and
# metainfo, dpkg-shlibdeps for the package and lintian to check it, and python3 for the
# packages' third-party notices.
TALOVIR_PACKAGES=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libboost-dev libbenchmark-dev
  xvfb xauth libx11-dev openbox xdotool x11-utils
  desktop-file-utils appstream file dpkg-dev lintian python3
)

# The page: Debian's emscripten for the core in WebAssembly (it brings node), and for its
# tests the three engines: Chromium with its WebDriver and selenium, Firefox ESR (driven by
# npm's puppeteer-core, hence npm) and WebKitGTK's WebDriver with its MiniBrowser (under Xvfb);
# the spreadsheets that read the page's workbook (LibreOffice Calc, Gnumeric) under locales
# made from the sources in Debian's locales, and poppler's tools that read its print.
TALOVIR_WEB_PACKAGES=(emscripten)
TALOVIR_WEB_TEST_PACKAGES=(emscripten chromium chromium-driver python3-selenium
  firefox-esr webkit2gtk-driver xvfb libreoffice-calc-nogui gnumeric locales poppler-utils)
# npm is Debian's own package, unless the installed nodejs brings it (as NodeSource's does,
# which conflicts with Debian's npm).
command -v npm >/dev/null || TALOVIR_WEB_TEST_PACKAGES+=(npm)

# 64-bit ARM Linux: the cross compiler and qemu-user, and through Debian multiarch the arm64
# Qt with its X11 platform plugin and Xlib (the smoke test's window closer); the tools of the
# install test in an arm64 root (debootstrap, and the static emulator for its second stage,
# unpacked apart since qemu-user-static conflicts with qemu-user-binfmt).
TALOVIR_ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user
  qt6-base-dev:arm64 qt6-qpa-plugins:arm64 libgl-dev:arm64 libx11-dev:arm64
)
TALOVIR_ARM64_INSTALL_TEST_PACKAGES=(debootstrap)
# The whole program and its tests for arm64 (scripts/arm64-test), in build/arm64.
TALOVIR_ARM64_TREE_OPTIONS=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu.cmake"
  -DCMAKE_BUILD_TYPE=Release -DTALOVIR_GTEST_SOURCE_DIR=/usr/src/googletest)

# Adds a foreign architecture to dpkg (multiarch) before its packages are installed:
# talovir_add_architecture arm64. Its package lists come with talovir_install's apt-get update.
talovir_add_architecture() {
  dpkg --print-foreign-architectures | grep -qx "$1" && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "talovir needs Debian's $1 packages beside the host's. Add the architecture with:" >&2
    echo "  sudo dpkg --add-architecture $1 && sudo apt-get update" >&2
    exit 1
  fi
  dpkg --add-architecture "$1"
}

# Installs the missing packages: with apt-get as root, otherwise names the one command to run.
talovir_install() {
  local missing=() extra=("$@") package
  for package in "${TALOVIR_PACKAGES[@]}" "${extra[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "talovir needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures a tree where it has none or where its options changed: talovir_configure DIR
# [cmake options...]. The options that configured a tree, with CC, CXX, CXXFLAGS and LDFLAGS,
# are kept in DIR/talovir-options: other ones start it afresh (cmake --fresh), so that an
# option left out does not linger in the old cache; the same ones again cost nothing.
talovir_configure() {
  local dir="$1"
  shift
  local record="$dir/talovir-options" wanted fresh=()
  wanted="$(printf '%s\n' "CC=${CC:-}" "CXX=${CXX:-}" "CXXFLAGS=${CXXFLAGS:-}" \
    "LDFLAGS=${LDFLAGS:-}" "$@")"
  if [ -f "$dir/build.ninja" ] && [ "$(cat "$record" 2>/dev/null)" = "$wanted" ]; then
    return 0
  fi
  [ -f "$dir/CMakeCache.txt" ] && fresh=(--fresh)
  rm -f "$record"
  cmake "${fresh[@]}" -S "$ROOT" -B "$dir" -G Ninja "$@"
  printf '%s\n' "$wanted" >"$record"
}

# Configures (where its options changed) and builds a tree: talovir_build DIR [cmake
# options...]. TALOVIR_JOBS caps the parallel jobs of every build (all cores by default).
talovir_build() {
  local dir="$1"
  shift
  talovir_configure "$dir" "$@"
  cmake --build "$dir" --parallel ${TALOVIR_JOBS:-}
}

# Configures (where its options changed) and builds the page with emscripten in build/web;
# its files land in build/web/web/site. talovir_build_web [cmake --build options...]
talovir_build_web() {
  local dir="$ROOT/build/web"
  export NODE_PATH=/usr/share/nodejs  # emscripten's optimiser takes Debian's acorn from there
  # The toolchain file of the core's tests under node (scripts/wasm-test): the same build.
  talovir_configure "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/wasm32-emscripten.cmake" -DTALOVIR_BUILD_TESTS=OFF \
    -DTALOVIR_WEB_PACKAGE_DIR="$ROOT/build/package"
  cmake --build "$dir" --parallel ${TALOVIR_JOBS:-} "$@"
}

# Runs a command with Debian's compiler and linker flags for a package of ARCH (amd64,
# arm64), all of its hardening on (fortified functions, the stack protector, relocations
# read-only and bound at start), in CXXFLAGS and LDFLAGS, which CMake takes when it
# configures a tree: talovir_with_debian_flags ARCH COMMAND... They are asked for in the
# source folder, which their file-prefix map then maps away as the build's own does.
talovir_with_debian_flags() {
  local architecture="$1" flag
  local -A flags
  shift
  for flag in CPPFLAGS CXXFLAGS LDFLAGS; do
    flags[$flag]="$(cd "$ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all \
      DEB_HOST_ARCH="$architecture" dpkg-buildflags --get "$flag")"
  done
  CXXFLAGS="${flags[CPPFLAGS]} ${flags[CXXFLAGS]}" LDFLAGS="${flags[LDFLAGS]}" "$@"
}

# The core without the window, Release, natively: the longest run (scripts/test) and the
# page tests' reference (scripts/web-test) build in this one tree, configured alike, so
# that what they share compiles once. The tree, then its options.
TALOVIR_CORE_RELEASE_TREE=("$ROOT/build/core-release" -DCMAKE_BUILD_TYPE=Release
  -DTALOVIR_BUILD_GUI=OFF)
