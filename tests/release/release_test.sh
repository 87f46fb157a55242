#!/usr/bin/env bash
# Checks a release folder (scripts/release): every artifact is there under the project's
# version and says that version wherever it stores one; each carries talovir's licence and
# the notices of what it holds; lintian finds no error or warning in either Debian package;
# SHA256SUMS holds every file and matches it.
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
  "talovir-web-$version.zip" "talovir_${version}_amd64.deb" "talovir_${version}_arm64.deb" |
  LC_ALL=C sort)"
actual="$(cd "$release" && ls -1 | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "the release holds: $(echo $actual), not: $(echo $expected)"

# The checksums: one line for each other file, and each matches.
[ "$(cut -d' ' -f3 "$release/SHA256SUMS")" = "$(grep -vx SHA256SUMS <<<"$expected")" ] ||
  fail "SHA256SUMS does not list every artifact once"
(cd "$release" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match"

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
  grep -qx "License: MIT" "$staging/usr/share/doc/talovir/copyright" ||
    fail "$architecture: the copyright file names no MIT licence"
  lintian --fail-on error,warning "$package" || fail "lintian on $package"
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
for file in LICENSE THIRD-PARTY-NOTICES index.html manifest.webmanifest; do
  grep -qx "$folder/$file" <<<"$members" || fail "the page's zip lacks $folder/$file"
done
echo "release $version: $(($(wc -l <"$release/SHA256SUMS"))) artifacts checked"
