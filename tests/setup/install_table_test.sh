#!/usr/bin/env bash
# Holds the install table of scripts/setup.sh (TALOVIR_NEEDS) to the scripts that install
# from it and to the notices generator's table (cmake/third_party_notices.py --packages):
#   install_table_test.sh SOURCE_DIR CASE
# A machine that has everything installed passes whatever the table says; a new machine
# fails at the first package a script forgot. These cases find such a gap without one.
set -euo pipefail
source_dir="$1"
case_name="$2"
source "$source_dir/scripts/setup.sh"
notices="$source_dir/cmake/third_party_notices.py"
fail() {
  echo "FAIL: $*" >&2
  status=1
}
status=0

# The words that a script passes to talovir_install, each call on a line.
install_calls() {
  sed -n 's/^[[:space:]]*talovir_install[[:space:]]\{1,\}\(.*\)$/\1/p' "$1"
}

# The notices each kind of tree makes, by what a script's text builds: a mingw-w64 tree
# makes talovir.exe's and the setup's, a tree of the page the page's.
declare -A TREE_NOTICES=(
  ['mingw-w64-x86_64.cmake']="windows setup"
  ['talovir_build_web']="page"
  ['talovir_web_package']="page"
)

case "$case_name" in
  # Every row's words resolve: no row names a row that is not there, and every
  # notices:ARTIFACT names an artifact the generator knows.
  EveryRowResolves)
    for row in "${!TALOVIR_NEEDS[@]}"; do
      (talovir_packages_for "$row" >/dev/null) || fail "the row $row does not resolve"
    done
    ;;

  # Each script that installs names its own rows, every script: row is installed by a
  # script, and a script that builds installs.
  EachScriptInstallsItsOwnRow)
    declare -A used=()
    for script in "$source_dir"/scripts/*; do
      name="$(basename "$script")"
      [ "$name" = setup.sh ] && continue
      calls="$(install_calls "$script")"
      if grep -q 'talovir_build\|talovir_configure' "$script" && [ -z "$calls" ]; then
        fail "scripts/$name builds a tree but installs nothing (talovir_install script:$name)"
      fi
      for word in $calls; do
        case "$word" in
          "script:$name" | "script:$name-"*) used[$word]=1 ;;
          *) fail "scripts/$name installs $word, not its own row script:$name" ;;
        esac
      done
    done
    for row in "${!TALOVIR_NEEDS[@]}"; do
      case "$row" in
        script:*) [ -n "${used[$row]:-}" ] || fail "no script installs the row $row" ;;
      esac
    done
    ;;

  # Wine comes with its preloader wherever a row installs it: a row that names wine64
  # itself, not run:wine, installs a wine whose starts fail now and then.
  WineComesWithItsPreloader)
    for row in "${!TALOVIR_NEEDS[@]}"; do
      packages="$(talovir_packages_for "$row")"
      grep -qx wine64 <<<"$packages" || continue
      grep -qx wine64-preloader <<<"$packages" ||
        fail "the row $row installs wine64 without wine64-preloader (run:wine)"
    done
    ;;

  # The test command's stages overlap: a later stage's trees build while an earlier one
  # runs, so no stage may install on its own. The test command's row holds every row of
  # the scripts it runs (all but the format check, which comes before any install).
  TheTestCommandInstallsEveryStage)
    installed="$(talovir_packages_for script:test)"
    stages=0
    for name in $(grep -o '[a-z0-9]*-test\b\|scripts/[a-z0-9-]*' "$source_dir/scripts/test" |
      sed 's|^scripts/||' | sort -u); do
      case "$name" in test | setup | format-check) continue ;; esac
      [ -f "$source_dir/scripts/$name" ] || continue
      stages=$((stages + 1))
      for package in $(talovir_packages_for "script:$name"); do
        grep -qx "$package" <<<"$installed" ||
          fail "scripts/test runs scripts/$name but does not install $package first"
      done
    done
    [ "$stages" -ge 5 ] || fail "found only $stages of the test command's stage scripts"
    ;;

  # A script that configures a tree which makes notices installs the packages whose
  # copyright files those notices read, and every artifact the build makes notices of is
  # in a tree's row.
  TreesThatMakeNoticesInstallTheirFiles)
    for script in "$source_dir"/scripts/*; do
      name="$(basename "$script")"
      [ "$name" = setup.sh ] && continue
      calls="$(install_calls "$script")"
      [ -n "$calls" ] || continue
      installed="$(talovir_packages_for $calls)"
      for marker in "${!TREE_NOTICES[@]}"; do
        grep -q "$marker" "$script" || continue
        for artifact in ${TREE_NOTICES[$marker]}; do
          for package in $(/usr/bin/python3 "$notices" --packages "$artifact" | cut -d' ' -f1); do
            grep -qx "$package" <<<"$installed" ||
              fail "scripts/$name makes the notices of $artifact ($marker) but does not install $package"
          done
        done
      done
    done
    rows="$(printf '%s\n' "${TALOVIR_NEEDS[@]}")"
    # The artifacts the build makes notices of, from its calls of the CMake function.
    made="$(grep -rhs --include=CMakeLists.txt --include='*.cmake' \
      '^[[:space:]]*talovir_third_party_notices(' "$source_dir/cmake" "$source_dir/web" \
      "$source_dir/win32" "$source_dir/qt" "$source_dir/CMakeLists.txt" |
      sed 's/^[[:space:]]*talovir_third_party_notices(\([a-z0-9]*\).*/\1/' | sort -u || true)"
    [ -n "$made" ] || fail "no call of talovir_third_party_notices found"
    for artifact in $made; do
      grep -qw "notices:$artifact" <<<"$rows" || fail "no tree's row has notices:$artifact"
    done
    ;;

  # Each file the notices read comes with the package the generator's table names: where
  # that package is installed here, dpkg lists the file (or the link to the folder that
  # holds it) among the package's own.
  NoticeFilesComeWithTheirPackages)
    checked=0
    for artifact in windows setup page; do
      while read -r package path; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
          echo "not installed here, not checked: $package ($path)"
          continue
        fi
        files="$(dpkg-query -L "$package")"
        if grep -qxF "$path" <<<"$files" ||
          { [ -L "$(dirname "$path")" ] && grep -qxF "$(dirname "$path")" <<<"$files"; }; then
          [ -e "$path" ] || fail "$path of $package is not there"
          checked=$((checked + 1))
        else
          fail "the package $package does not ship $path"
        fi
      done < <(/usr/bin/python3 "$notices" --packages "$artifact")
    done
    echo "$checked files checked against their packages"
    ;;

  # A copyright file that is not there fails with the package to install, not a trace.
  AMissingFileNamesItsPackage)
    output="$(/usr/bin/python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import third_party_notices
third_party_notices.Dep5("talovir-no-such-package", include=["*"]).text()' \
      "$source_dir/cmake" 2>&1)" && fail "a missing copyright file did not fail"
    grep -q "^third_party_notices.py: cannot read /usr/share/doc/talovir-no-such-package/copyright: .*apt-get install talovir-no-such-package$" <<<"$output" ||
      fail "the message does not name the package to install: $output"
    grep -q Traceback <<<"$output" && fail "a Python trace: $output"
    ;;

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
exit "$status"
