#!/usr/bin/env bash
# はじめの設定 in the real program under Xvfb, by keys alone (xdotool), checked from outside:
# a new book asks once (closing day before payday, two budgets, the backup folder) and keeps
# the answers; started again, the book exists and nothing is asked.
#   firststart.sh VANTREL_EXECUTABLE SETTING_DAT
set -euo pipefail
exe="$1"
setting="$2"

xvfb_pid=""
app_pid=""
scratch_pids=(app_pid xvfb_pid)
# shellcheck source=../support/scratch.sh
source "$(dirname "$0")/../support/scratch.sh"
# shellcheck source=xserver.sh
source "$(dirname "$0")/xserver.sh"
start_xvfb 291 340 || fail "no free X display"
xvfb_pid=$XVFB_PID
export QT_QPA_PLATFORM=xcb

make_home "$setting" new
utf8() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }

"$exe" &
app_pid=$!
wait_window Vantrel >/dev/null || fail "the main window did not appear"
first="$(wait_window はじめの設定)" || { list_windows; fail "a new book asked nothing"; }
sleep 0.5
xdotool windowfocus --sync "$first" 2>/dev/null || true
sleep 0.3
# 締め日: 給料日の前日, payday 25; 住居費 80,000 and 食費 40,000; the backup folder; Enter.
xdotool key Down; sleep 0.3
xdotool key Tab; xdotool key ctrl+a; xdotool type --delay 40 '25'
xdotool key Tab Tab; xdotool type --delay 40 '80,000'
xdotool key Tab; xdotool type --delay 40 '40000'
xdotool key Tab Tab; xdotool key ctrl+a; xdotool type --delay 20 "$work/backups"
xdotool key Return; sleep 1.5
grep -q "sime=24" "$home/ini.ini" || fail "ini.ini: $(cat "$home/ini.ini")"
utf8 "$home/budget.dat" | grep -q "住居費.*80000" || fail "budget.dat: $(utf8 "$home/budget.dat" 2>&1)"
utf8 "$home/budget.dat" | grep -q "食費.*40000" || fail "budget.dat: $(utf8 "$home/budget.dat" 2>&1)"
[ -d "$work/backups" ] || fail "the backup folder was not made"

# Started again on the same book: it exists, and nothing is asked.
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
"$exe" &
app_pid=$!
wait_window Vantrel >/dev/null || fail "the main window did not appear again"
sleep 2
xdotool search --onlyvisible --name '^はじめの設定$' >/dev/null 2>&1 && fail "an existing book was asked again"
echo "first start: ok"
