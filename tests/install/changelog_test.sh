#!/usr/bin/env bash
# The changelog check (changelog_check.sh) on small changelogs, one case a line: what a
# release's changelog may be, and the mistakes it must refuse, each with the reason it gives.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Writes a changelog of entries "VERSION YYYY-MM-DD", newest first.
changelog() {
  local entry version day
  for entry in "$@"; do
    read -r version day <<<"$entry"
    printf 'talovir (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n\n' \
      "$version" "$version" "talovir developers <no-mailbox@talovir.invalid>" \
      "$(date -u -R -d "$day")"
  done
}

# name | project version | release date | entries, newest first (comma-separated) | the
# check's reason to refuse it ("" where it passes)
cases="$(cat <<'CASES'
first release|1.0.0|2026-12-21|1.0.0 2026-12-21|
a second release above the first|1.1.0|2027-02-01|1.1.0 2027-02-01,1.0.0 2026-12-21|
two releases on one day|1.0.1|2026-12-21|1.0.1 2026-12-21,1.0.0 2026-12-21|
version bumped without an entry|1.1.0|2027-02-01|1.0.0 2026-12-21|version 1.1.0 has no entry of its own
release date older than the newest entry|1.1.0|2026-12-01|1.1.0 2027-02-01,1.0.0 2026-12-21|is older than the newest entry's
the entry's date is not the release's|1.1.0|2027-03-01|1.1.0 2027-02-01,1.0.0 2026-12-21|is dated 2027-02-01, the release 2027-03-01
an entry dated before the one below it|1.1.0|2026-12-01|1.1.0 2026-12-01,1.0.0 2026-12-21|dated before the older entry
a version below an older one|1.0.0|2027-02-01|1.0.0 2027-02-01,1.1.0 2026-12-21|which is not a later version
one version twice|1.0.0|2027-02-01|1.0.0 2027-02-01,1.0.0 2026-12-21|which is not a later version
CASES
)"
failures=0
while IFS='|' read -r name version day entries reason; do
  IFS=',' read -r -a list <<<"$entries"
  changelog "${list[@]}" >"$work/changelog"
  status=0
  output="$("$here/changelog_check.sh" "$work/changelog" "$version" "$day" 2>&1)" || status=$?
  if [ -z "$reason" ] && [ "$status" -ne 0 ]; then
    echo "FAIL: $name: refused: $output"
    failures=$((failures + 1))
  elif [ -n "$reason" ] && { [ "$status" -eq 0 ] || [[ "$output" != *"$reason"* ]]; }; then
    echo "FAIL: $name: expected a refusal saying '$reason', got (exit $status): $output"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done <<<"$cases"
[ "$failures" -eq 0 ]
