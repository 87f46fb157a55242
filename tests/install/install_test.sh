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
share/icons/hicolor/scalable/apps/talovir.svg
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
[[ "$(file -b "$staging/share/icons/hicolor/scalable/apps/talovir.svg")" == SVG* ]] ||
  { echo "the scalable icon is no SVG" >&2; exit 1; }
desktop="$staging/share/applications/talovir.desktop"
desktop-file-validate "$desktop"
# Software centres and menus search the entry's keywords, in English and in Russian.
for key in 'Keywords' 'Keywords\[ru\]'; do
  grep -Eq "^$key=[^;]+(;[^;]+)*;$" "$desktop" || { echo "the desktop entry has no $key" >&2; exit 1; }
done
metainfo="$staging/share/metainfo/org.talovir.Talovir.metainfo.xml"
appstreamcli validate --no-net "$metainfo"
# Who made it and what it looks like, as software centres show it.
for element in '<developer id="[a-z0-9.]+">' '<name>talovir developers</name>' \
  '<screenshot type="default">' '<image type="source" width="803" height="429">'; do
  grep -Eq "$element" "$metainfo" || { echo "the metainfo lacks $element" >&2; exit 1; }
done
echo "installed and valid"
