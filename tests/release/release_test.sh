#!/usr/bin/env bash
# Checks a release folder (scripts/release): every artifact is there under the project's
# version and says that version wherever it stores one; each carries talovir's licence and
# the notices of what it holds; every member has a fixed mode, whatever the builder's umask;
# lintian finds no error or warning in either Debian package, and Debian's hardening in
# both; the build-info file lists the tools installed now; SHA256SUMS holds every file and
# matches it.
# Usage: release_test.sh RELEASE_DIR CONFIGURED_TREE
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with $?" >&2' ERR
release="$1"
tree="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in $tree"
expected="$(printf '%s\n' SHA256SUMS "talovir-$version-win64.exe" "talovir-$version-win64.zip" \
  "talovir-$version.buildinfo" "talovir-web-$version.zip" "talovir_${version}_amd64.deb" "talovir_${version}_arm64.deb" |
  LC_ALL=C sort)"
actual="$(cd "$release" && ls -1 | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "the release holds: $(echo $actual), not: $(echo $expected)"

# The checksums: one line for each other file, and each matches.
[ "$(cut -d' ' -f3 "$release/SHA256SUMS")" = "$(grep -vx SHA256SUMS <<<"$expected")" ] ||
  fail "SHA256SUMS does not list every artifact once"
(cd "$release" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match"

# Modes that no umask changes: folders and programs rwxr-xr-x, every other file rw-r--r--.
# Reads "MODE NAME" lines and prints those whose mode is not the one their kind has.
wrong_modes() {
  awk -v programs="$1" '
    BEGIN { split(programs, list, " "); for (i in list) program[list[i]] = 1 }
    $1 ~ /^d/ { if ($1 != "drwxr-xr-x") print; next }
    ($2 in program) { if ($1 != "-rwxr-xr-x") print; next }
    $1 != "-rw-r--r--" { print }'
}
tar_modes() {
  tar -tvf - | awk '{ print $1, $6 }'
}
zip_modes() {
  /usr/bin/python3 -c '
import stat, sys, zipfile
for member in zipfile.ZipFile(sys.argv[1]).infolist():
    print(stat.filemode(member.external_attr >> 16), member.filename)' "$1"
}

# The Debian packages: the package's, the changelog's, the manual page's and the metainfo's
# version, the copyright file, and lintian.
for architecture in amd64 arm64; do
  package="$release/talovir_${version}_$architecture.deb"
  staging="$work/$architecture"
  dpkg-deb --extract "$package" "$staging"
  zcat "$staging/usr/share/doc/talovir/changelog.gz" >"$work/changelog"
  declare -A versions=(
    [Version]="$(dpkg-deb --field "$package" Version)"
    [changelog]="$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
    [manual]="$(zcat "$staging/usr/share/man/man1/talovir.1.gz" |
      sed -n 's/^\.TH [^ ]* [^ ]* [^ ]* "talovir \([^"]*\)".*/\1/p')"
    [metainfo]="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
      "$staging/usr/share/metainfo/org.talovir.Talovir.metainfo.xml")"
  )
  for source in "${!versions[@]}"; do
    [ "${versions[$source]}" = "$version" ] ||
      fail "$architecture: the $source says '${versions[$source]}', not $version"
  done
  release_date="$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' \
    "$staging/usr/share/metainfo/org.talovir.Talovir.metainfo.xml")"
  "$root/tests/install/changelog_check.sh" "$work/changelog" "$version" "$release_date" ||
    fail "$architecture: the changelog does not hold this release's entry above the older ones"
  grep -qx "License: Expat" "$staging/usr/share/doc/talovir/copyright" ||
    fail "$architecture: the copyright file does not name the licence Expat, as Debian does"
  wrong="$(dpkg-deb --fsys-tarfile "$package" | tar_modes | wrong_modes ./usr/bin/talovir)"
  wrong+="$(dpkg-deb --ctrl-tarfile "$package" | tar_modes | wrong_modes "")"
  # The package's own members, debian-binary and the two archives, as dpkg-deb writes them.
  wrong+="$(ar tv "$package" | awk '$1 != "rw-r--r--" { print $1, $NF }')"
  [ -z "$wrong" ] || fail "$architecture: members whose mode the umask chose: $wrong"
  lintian -I --fail-on error,warning "$package" >"$work/lintian" || {
    cat "$work/lintian" >&2
    fail "lintian on $package"
  }
  # Built with Debian's flags: fortified functions and every relocation bound at start.
  ! grep -E 'hardening-(no-fortify-functions|no-bindnow|no-relro|no-pie)' "$work/lintian" ||
    fail "$architecture: the program is built without Debian's hardening"
done

# Windows: the setup's and the program's file properties, and what the zip carries.
unzip -q "$release/talovir-$version-win64.zip" -d "$work/windows"
[ "$(unzip -Z1 "$release/talovir-$version-win64.zip")" = \
  "$(printf '%s\n' LICENSE.txt THIRD-PARTY-NOTICES.txt talovir.exe)" ] ||
  fail "the Windows zip holds $(unzip -Z1 "$release/talovir-$version-win64.zip" | tr '\n' ' ')"
cmp -s <(sed 's/$/\r/' "$root/LICENSE") "$work/windows/LICENSE.txt" ||
  fail "the Windows zip's LICENSE.txt is not LICENSE"
grep -qF "GCC RUNTIME LIBRARY EXCEPTION" "$work/windows/THIRD-PARTY-NOTICES.txt" ||
  fail "the Windows notices lack libstdc++'s and libgcc's terms"
wrong="$(zip_modes "$release/talovir-$version-win64.zip" | wrong_modes talovir.exe)"
[ -z "$wrong" ] || fail "the Windows zip's members whose mode the umask chose: $wrong"
for file in "$work/windows/talovir.exe" "$release/talovir-$version-win64.exe"; do
  for field in FileVersion ProductVersion; do
    actual="$(strings -el -n 1 "$file" | sed -n "/^$field\$/{n;p;q}")"
    [ "$actual" = "$version" ] || fail "$field of $(basename "$file") is '$actual', not $version"
  done
done

# The page: its folder under the version, with the licence and the notices.
folder="talovir-web-$version"
members="$(/usr/bin/python3 -m zipfile -l "$release/$folder.zip" | tail -n +2 | cut -d' ' -f1)"
[ -z "$(grep -v "^$folder/" <<<"$members")" ] || fail "the page's zip holds files outside $folder/"
for file in LICENSE.txt THIRD-PARTY-NOTICES.txt index.html manifest.webmanifest; do
  grep -qx "$folder/$file" <<<"$members" || fail "the page's zip lacks $folder/$file"
done
# The page holds no program: its .wasm modules too are files the browser loads.
wrong="$(zip_modes "$release/$folder.zip" | wrong_modes "")"
[ -z "$wrong" ] || fail "the page's zip has members of another mode than rw-r--r--: $wrong"

# What built it: Debian's build-info fields, every installed package once with the version
# installed now, sorted, the toolchain among them.
buildinfo="$release/talovir-$version.buildinfo"
[ "$(head -n 3 "$buildinfo")" = "$(printf 'Format: 1.0\nSource: talovir\nVersion: %s' "$version")" ] ||
  fail "$(basename "$buildinfo") does not begin with its format, source and version"
listed="$(sed -n '/^Installed-Build-Depends:$/,$p' "$buildinfo" | tail -n +2 | sed 's/^ //; s/,$//')"
[ -n "$listed" ] || fail "$(basename "$buildinfo") lists no package"
LC_ALL=C sort -uc <<<"$listed" || fail "$(basename "$buildinfo") is not sorted, each package once"
native="$(dpkg --print-architecture)"
declare -A installed
while read -r package installed_version; do
  installed[$package]="$installed_version"
done < <(dpkg-query -W -f '${db:Status-Abbrev} ${Package}:${Architecture} ${Version}\n' |
  sed -n 's/^ii  *//p')
while read -r package relation; do
  [[ "$package" == *:* ]] || package="$package:$native"
  [ -n "${installed[$package]:-}" ] || package="${package%:*}:all"
  [ "$relation" = "(= ${installed[$package]:-not installed})" ] ||
    fail "$(basename "$buildinfo") lists $package $relation, installed is ${installed[$package]:-none}"
done <<<"$listed"
for tool in g++ g++-aarch64-linux-gnu g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  nsis emscripten qt6-base-dev qt6-base-dev:arm64 cmake; do
  grep -q "^$tool (= " <<<"$listed" || fail "$(basename "$buildinfo") does not list $tool"
done
echo "release $version: $(($(wc -l <"$release/SHA256SUMS"))) artifacts checked"
