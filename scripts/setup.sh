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

# What each tree and each script needs from Debian's archive beyond TALOVIR_PACKAGES, which
# every script installs. A word is a Debian package, another row of the table (tree:NAME,
# script:NAME, run:NAME for a program that runs tests), or notices:ARTIFACT: the packages
# whose copyright files the third-party notices of that artifact are made of, as the notices
# generator's own table names them (cmake/third_party_notices.py --packages), so that a new
# notice source brings its install along. A tree's row holds what its configure, build and
# tests read; a script's row the trees it builds and what it runs itself. Each script
# installs its own row (talovir_install script:NAME); tests/setup/install_table_test.sh
# holds the table to the scripts and the notices.
declare -A TALOVIR_NEEDS=(
  # The Windows trees (mingw-w64): the cross compiler and its objdump; configuring one makes
  # the notices of talovir.exe and of the setup. Their tests run under wine.
  [tree:windows]="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 notices:windows notices:setup"
  [tree:windows-tests]="tree:windows run:wine"
  # Wine with its preloader, which reserves the address ranges Windows programs need before
  # the system libraries are mapped. Without it (Debian only suggests it) the libraries
  # may take Windows' shared page first: about one start in ten thousand then ends at once,
  # silently under WINEDEBUG=-all ("failed to map the shared user data").
  [run:wine]="wine64 wine64-preloader"
  # The page and the core's tests in WebAssembly (emscripten; its configure finds node, which
  # runs the tests), with the page's notices.
  [tree:web]="emscripten nodejs notices:page"
  # The core alone in WebAssembly: the benchmark's tree, under node.
  [tree:wasm]="emscripten nodejs"
  # 64-bit ARM Linux: the cross compiler and qemu-user, and through Debian multiarch the
  # arm64 Qt with its X11 platform plugin and Xlib (the smoke test's window closer).
  [tree:arm64]="g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 qt6-qpa-plugins:arm64 libgl-dev:arm64 libx11-dev:arm64"
  [tree:fuzz]="clang libclang-rt-14-dev"

  # The native trees need TALOVIR_PACKAGES alone. The later stages' scripts install their
  # own rows, but their trees build beside the earlier stages (scripts/test), while no
  # other apt-get may run: the test command installs all of their rows first.
  [script:test]="script:web-test script:windows-test script:arm64-test script:wasm-test script:windows-package-test"
  [script:run]=""
  [script:package]=""
  [script:format-check]="clang-format-14"
  [script:fuzz]="tree:fuzz"
  [script:bench]="tree:wasm"
  # The page's tests in three engines: Chromium with its WebDriver and selenium, Firefox ESR
  # (driven by npm's puppeteer-core, hence npm below) and WebKitGTK's WebDriver with its
  # MiniBrowser (under Xvfb); the spreadsheets that read the page's workbook (LibreOffice
  # Calc, Gnumeric) under locales made from the sources in Debian's locales, and poppler's
  # tools that read its print.
  [script:web-test]="tree:web chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver xvfb libreoffice-calc-nogui gnumeric locales poppler-utils"
  [script:bench-web]="tree:web chromium chromium-driver python3-selenium"
  [script:package-web]="tree:web"
  [script:run-web]="tree:web"
  [script:windows-test]="tree:windows-tests"
  # CPack's NSIS generator makes the setup; the zip's list is shown with unzip.
  [script:package-windows]="tree:windows nsis unzip"
  [script:windows-package-test]="script:package-windows run:wine xvfb xauth libx11-dev unzip binutils"
  [script:aarch64-test]="tree:arm64"
  [script:arm64-test]="tree:arm64"
  [script:package-arm64]="tree:arm64"
  # The install test in an arm64 root: debootstrap, and the static emulator for its second
  # stage, unpacked apart since qemu-user-static conflicts with qemu-user-binfmt.
  [script:arm64-install-test]="script:package-arm64 debootstrap"
  [script:wasm-test]="tree:web"
  # Every artifact, and the release's own test (unzip, lintian).
  [script:release]="tree:arm64 tree:windows nsis tree:web unzip"
)
# npm is Debian's own package, unless the installed nodejs brings it (as NodeSource's does,
# which conflicts with Debian's npm).
command -v npm >/dev/null || TALOVIR_NEEDS[script:web-test]+=" npm"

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

# The Debian packages of table words (talovir_install's arguments), without notices:ARTIFACT:
# those go to talovir_notice_artifacts.
talovir_expand() {
  local word
  for word in "$@"; do
    case "$word" in
      tree:* | script:* | run:*)
        if [ -z "${TALOVIR_NEEDS[$word]+set}" ]; then
          echo "scripts/setup.sh: TALOVIR_NEEDS has no row $word" >&2
          exit 1
        fi
        talovir_expand ${TALOVIR_NEEDS[$word]}
        ;;
      notices:*) talovir_notice_artifacts+=("${word#notices:}") ;;
      *) talovir_packages+=("$word") ;;
    esac
  done
}

# Prints the Debian packages of table words, TALOVIR_PACKAGES first, each once. The notices'
# packages come from their generator, which needs python3 (installed first where missing).
talovir_packages_for() {
  local talovir_packages=("${TALOVIR_PACKAGES[@]}") talovir_notice_artifacts=() artifact
  talovir_expand "$@"
  if [ ${#talovir_notice_artifacts[@]} -gt 0 ]; then
    [ -x /usr/bin/python3 ] || talovir_install_packages python3 >&2
    for artifact in "${talovir_notice_artifacts[@]}"; do
      talovir_packages+=($(/usr/bin/python3 "$ROOT/cmake/third_party_notices.py" --packages \
        "$artifact" | cut -d' ' -f1)) || exit 1
    done
  fi
  printf '%s\n' "${talovir_packages[@]}" | awk '!seen[$0]++'
}

# Installs what the table's words need, TALOVIR_PACKAGES always: talovir_install script:NAME.
talovir_install() {
  local packages
  packages="$(talovir_packages_for "$@")"
  talovir_install_packages $packages
}

# Installs the missing packages: with apt-get as root, otherwise names the one command to run.
talovir_install_packages() {
  local missing=() package
  for package in "$@"; do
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

# A script that builds its trees and then tests them stops after the build when its first
# argument is --build-only (scripts/test builds the later stages' trees beside the earlier
# stages): talovir_build_only "$@" && exit 0
talovir_build_only() {
  [ "${1:-}" = --build-only ]
}

# Configures (where its options changed) and builds a tree: talovir_build DIR [cmake
# options...]. TALOVIR_JOBS caps the parallel jobs of every build (all cores by default).
talovir_build() {
  local dir="$1"
  shift
  talovir_configure "$dir" "$@"
  cmake --build "$dir" --parallel ${TALOVIR_JOBS:-}
}

# Configures (where its options changed) and builds in build/web, the one WebAssembly tree:
# the page, whose files land in build/web/web/site, and the core's tests under node
# (scripts/wasm-test, GoogleTest from Debian's sources without threads), which so test the
# page's own objects. talovir_build_web [cmake --build options...]; with none, the page.
talovir_build_web() {
  local dir="$ROOT/build/web" lock
  export NODE_PATH=/usr/share/nodejs  # emscripten's optimiser takes Debian's acorn from there
  # One build of the tree at a time: scripts/test builds the tests here beside the stages
  # before theirs, the page's among them.
  mkdir -p "$dir"
  exec {lock}>"$dir/.talovir-build-lock"
  flock "$lock"
  talovir_configure "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/wasm32-emscripten.cmake" \
    -DTALOVIR_GTEST_SOURCE_DIR=/usr/src/googletest -DTALOVIR_WEB_PACKAGE_DIR="$ROOT/build/package"
  [ $# -gt 0 ] || set -- --target talovir_web_site
  cmake --build "$dir" --parallel ${TALOVIR_JOBS:-} "$@"
  exec {lock}>&-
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
