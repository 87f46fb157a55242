#!/usr/bin/env bash
# Checks a Debian changelog against the release it ships with: its newest entry is the
# release's own (the project's version, the release date), and the entries below it are
# older releases, each version once, lower and not later than the one above it. A version
# bumped without an entry of its own, or a release date before the newest entry, fails.
# Usage: changelog_check.sh CHANGELOG VERSION RELEASE_DATE (YYYY-MM-DD)
set -euo pipefail
changelog="$1"
version="$2"
release_date="$3"
fail() {
  echo "changelog: $*" >&2
  exit 1
}

# One "VERSION DAY" line for each entry, newest first; the day in UTC.
entries="$(dpkg-parsechangelog -l "$changelog" --all --format rfc822 |
  awk '/^Version: / { v = $2 } /^Date: / { sub(/^Date: /, ""); print v "\t" $0 }')" ||
  fail "dpkg-parsechangelog cannot read $changelog"
[ -n "$entries" ] || fail "$changelog has no entry"
listed=()
while IFS=$'\t' read -r entry_version entry_date; do
  day="$(date -u -d "$entry_date" +%F)" || fail "the entry $entry_version has no valid date"
  listed+=("$entry_version $day")
done <<<"$entries"

read -r newest newest_day <<<"${listed[0]}"
[ "$newest" = "$version" ] ||
  fail "version $version has no entry of its own: the newest entry is $newest"
[[ ! "$release_date" < "$newest_day" ]] ||
  fail "the release date $release_date is older than the newest entry's, $newest_day"
[ "$newest_day" = "$release_date" ] ||
  fail "the entry of $version is dated $newest_day, the release $release_date"
for ((i = 1; i < ${#listed[@]}; i++)); do
  read -r above above_day <<<"${listed[i - 1]}"
  read -r below below_day <<<"${listed[i]}"
  dpkg --compare-versions "$below" lt "$above" ||
    fail "the entry of $below stands below the entry of $above, which is not a later version"
  [[ ! "$above_day" < "$below_day" ]] ||
    fail "the entry of $above ($above_day) is dated before the older entry of $below ($below_day)"
done
echo "changelog: ${#listed[@]} entries, the newest $version of $release_date"
