#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a staging folder and
# checks its file list, that its architecture is the machine the program inside is built
# for, and that it names what the program needs at run time.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
package="$(ls "$work"/talovir_*.deb)"
dpkg-deb --extract "$package" "$work/staging"
actual="$(cd "$work/staging" && find . -type f | sed 's|^\./||' | sort)"
expected="$(sort <<'LIST'
usr/bin/talovir
usr/share/applications/talovir.desktop
usr/share/icons/hicolor/16x16/apps/talovir.png
usr/share/icons/hicolor/32x32/apps/talovir.png
usr/share/icons/hicolor/48x48/apps/talovir.png
usr/share/icons/hicolor/64x64/apps/talovir.png
usr/share/icons/hicolor/128x128/apps/talovir.png
usr/share/icons/hicolor/256x256/apps/talovir.png
usr/share/icons/hicolor/scalable/apps/talovir.svg
usr/share/doc/talovir/changelog.gz
usr/share/doc/talovir/copyright
usr/share/man/man1/talovir.1.gz
usr/share/metainfo/org.talovir.Talovir.metainfo.xml
LIST
)"
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
# Debian's architecture name for each machine that file(1) reads from an ELF header.
declare -A architecture_of_machine=([x86-64]=amd64 ["ARM aarch64"]=arm64)
machine="$(file -b "$work/staging/usr/bin/talovir" | cut -d, -f2 | sed 's/^ //')"
architecture="$(dpkg-deb --field "$package" Architecture)"
if [ "$architecture" != "${architecture_of_machine[$machine]:-unknown}" ]; then
  echo "Architecture: $architecture, but the program is built for $machine" >&2
  exit 1
fi
[[ "$(basename "$package")" == *_"$architecture".deb ]] ||
  { echo "$(basename "$package") is not named for $architecture" >&2; exit 1; }
depends="$(dpkg-deb --field "$package" Depends)"
echo "Depends: $depends"
for needed in qt6-qpa-plugins fonts-dejavu-core libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  grep -q "\b$needed\b" <<<"$depends" || { echo "missing dependency $needed" >&2; exit 1; }
done

# The terms: a machine-readable copyright file whose licence is LICENSE, word for word.
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
copyright="$work/staging/usr/share/doc/talovir/copyright"
[ "$(head -1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  { echo "the copyright file is not machine-readable" >&2; exit 1; }
# The text is the last licence paragraph's continuation lines.
diff <(awk '/^License: / { text = ""; next } /^ / { text = text $0 "\n" } END { printf "%s", text }' \
         "$copyright" | sed -e 's/^ \.$//' -e 's/^ //') "$source_dir/LICENSE" >&2 ||
  { echo "the copyright file's licence is not LICENSE" >&2; exit 1; }

# One version: the package's, the changelog's newest entry, the manual page's and the
# metainfo's release are the project's.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
zcat "$work/staging/usr/share/doc/talovir/changelog.gz" >"$work/changelog"
declare -A versions=(
  [package]="$(dpkg-deb --field "$package" Version)"
  [changelog]="$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
  [manual]="$(zcat "$work/staging/usr/share/man/man1/talovir.1.gz" |
    sed -n 's/^\.TH [^ ]* [^ ]* [^ ]* "talovir \([^"]*\)".*/\1/p')"
  [metainfo]="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    "$work/staging/usr/share/metainfo/org.talovir.Talovir.metainfo.xml")"
)
for source in "${!versions[@]}"; do
  [ "${versions[$source]}" = "$version" ] ||
    { echo "the $source says version '${versions[$source]}', the project $version" >&2; exit 1; }
done
# The changelog's newest entry is this release's own, of its date, above the older ones.
release_date="$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' \
  "$work/staging/usr/share/metainfo/org.talovir.Talovir.metainfo.xml")"
"$source_dir/tests/install/changelog_check.sh" "$work/changelog" "$version" "$release_date"

# What Debian's checker finds: no error and no warning.
lintian --fail-on error,warning "$package" >&2
