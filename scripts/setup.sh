# Shared by the scripts: installs what the build and tests need, then configures and builds.
# Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages: the toolchain, Qt 6 Widgets with its X11 platform plugin, the test
# libraries (GoogleTest, Boost.Multiprecision for the exact model), Xvfb and X11 for the
# desktop smoke test, the validators of the installed desktop entry and metainfo, and
# dpkg-shlibdeps for the package.
TALOVIR_PACKAGES=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libboost-dev libbenchmark-dev
  xvfb xauth libx11-dev
  desktop-file-utils appstream file dpkg-dev
)

# The page: Debian's emscripten for the core in WebAssembly (it brings node), and for its
# tests Debian's Chromium, its WebDriver and selenium.
TALOVIR_WEB_PACKAGES=(emscripten)
TALOVIR_WEB_TEST_PACKAGES=(emscripten chromium chromium-driver python3-selenium)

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

# Configures (once) and builds a tree: talovir_build DIR [cmake options...]. TALOVIR_JOBS
# caps the parallel jobs of every build (all cores by default).
talovir_build() {
  local dir="$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" --parallel ${TALOVIR_JOBS:-}
}

# Configures (once) and builds the page with emscripten in build/web; its files land in
# build/web/web/site. talovir_build_web [cmake --build options...]
talovir_build_web() {
  local dir="$ROOT/build/web"
  export NODE_PATH=/usr/share/nodejs  # emscripten's optimiser takes Debian's acorn from there
  local toolchain="$ROOT/cmake/wasm32-emscripten.cmake" fresh=()
  # A tree made another way (by emcmake, before this toolchain file) starts afresh.
  if [ -f "$dir/build.ninja" ] && ! grep -qs "^CMAKE_TOOLCHAIN_FILE:.*=$toolchain\$" "$dir/CMakeCache.txt"; then
    fresh=(--fresh)
  fi
  if [ ! -f "$dir/build.ninja" ] || [ ${#fresh[@]} -gt 0 ]; then
    # The toolchain file of the core's tests under node (scripts/wasm-test): the same build.
    cmake "${fresh[@]}" -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTALOVIR_BUILD_TESTS=OFF \
      -DTALOVIR_WEB_PACKAGE_DIR="$ROOT/build/package"
  fi
  cmake --build "$dir" --parallel ${TALOVIR_JOBS:-} "$@"
}
