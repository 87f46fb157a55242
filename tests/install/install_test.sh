#!/usr/bin/env bash
# Installs the build tree into a staging folder and checks what lands there: the program,
# the desktop entry, the icon in every size and the AppStream metainfo, with the desktop
# entry and the metainfo passing their validators.
set -euo pipefail
build="$1"
staging="$(mktemp -d)"
trap 'rm -rf "$staging"' EXIT

cmake --install "$build" --prefix "$staging" >/dev/null
actual="$(cd "$staging" && find . -type f | sed 's|^\./||' | sort)"
expected="$(sort <<'LIST'
bin/talovir
share/applications/talovir.desktop
share/icons/hicolor/16x16/apps/talovir.png
share/icons/hicolor/32x32/apps/talovir.png
share/icons/hicolor/48x48/apps/talovir.png
share/icons/hicolor/64x64/apps/talovir.png
share/icons/hicolor/128x128/apps/talovir.png
share/icons/hicolor/256x256/apps/talovir.png
share/doc/talovir/changelog.gz
share/doc/talovir/copyright
share/man/man1/talovir.1.gz
share/metainfo/org.talovir.Talovir.metainfo.xml
LIST
)"
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
[ -x "$staging/bin/talovir" ]
for size in 16 32 48 64 128 256; do
  identify_size="$(file -b "$staging/share/icons/hicolor/${size}x${size}/apps/talovir.png")"
  grep -q "$size x $size, 8-bit/color RGBA" <<<"$identify_size" ||
    { echo "icon ${size}: $identify_size" >&2; exit 1; }
done
desktop-file-validate "$staging/share/applications/talovir.desktop"
appstreamcli validate --no-net "$staging/share/metainfo/org.talovir.Talovir.metainfo.xml"
echo "installed and valid"
