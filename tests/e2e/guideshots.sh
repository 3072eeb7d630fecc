#!/usr/bin/env bash
# The user guide's pictures are made, not drawn by hand: tools/screenshot makes every picture
# help/guide.html shows from a generated book, under Xvfb, into a scratch folder here.
#   guideshots.sh VANTREL_EXECUTABLE
set -euo pipefail
exe="$1"
top="$(cd "$(dirname "$0")/../.." && pwd)"

scratch_pids=()
# shellcheck source=../support/scratch.sh
source "$top/tests/support/scratch.sh"

ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$top/tools/screenshot" "$exe" "$work" \
    >"$work/screenshot.log" 2>&1 || fail "tools/screenshot: $(tail -5 "$work/screenshot.log")"
shown=0
for picture in $(grep -o 'src="\.\./docs/[a-z]*\.png"' "$top/help/guide.html" |
    sed 's/src="\.\.\/docs\///; s/"$//' | sort -u); do
    file "$work/$picture" | grep -q 'PNG image data' || fail "tools/screenshot made no $picture"
    shown=$((shown + 1))
done
[ "$shown" -ge 8 ] || fail "the guide shows only $shown made pictures"
echo "guide pictures: ok ($shown made)"
