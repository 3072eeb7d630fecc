#!/usr/bin/env bash
# 明細取込 in the real program under Xvfb, by keys alone (xdotool), checked from outside: the
# window opens with the keyboard in the preview, Space unchecks the current row and Enter
# edits a cell without writing anything, and only Ctrl+Enter imports, after one question.
# Then F1 opens the user guide at the day page's section.
#   statement.sh VANTREL_EXECUTABLE SETTING_DAT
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
start_xvfb 241 290 || fail "no free X display"
xvfb_pid=$XVFB_PID
export QT_QPA_PLATFORM=xcb

make_home "$setting"
file="$home/data/202611.csv"
utf8() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }
# A card's statement with a title line before its header and a total after its rows.
printf '%s\r\n' 'カード ご利用明細' '利用日,利用店名,利用金額' '2026/11/03,パン屋,480' \
    '2026/11/05,書店,1200' '2026/11/07,ドラッグストア,980' 'ご請求合計,,2660' |
    iconv -f UTF-8 -t CP932 >"$work/card.csv"

"$exe" &
app_pid=$!
main="$(wait_window Vantrel)" || fail "the main window did not appear"
sleep 0.5
xdotool windowfocus --sync "$main" 2>/dev/null || true
sleep 0.3

xdotool key ctrl+i
chooser="$(wait_window 明細ファイルを選ぶ)" || { list_windows; fail "no file chooser"; }
xdotool windowfocus --sync "$chooser" 2>/dev/null || true
xdotool type --delay 30 "$work/card.csv"
xdotool key Return
window="$(wait_window 明細取込)" || fail "no import window"
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
# Space on the first row unchecks it; Enter opens its cell and Escape leaves it: nothing is
# written by either.
xdotool key space; sleep 0.3
xdotool key Return; sleep 0.3
xdotool key Escape; sleep 0.3
[ ! -e "$file" ] || fail "written before Ctrl+Enter: $(utf8 "$file")"
# Ctrl+Enter asks once; Enter answers はい, and Enter again closes the report.
xdotool key ctrl+Return; sleep 1
xdotool key Return; sleep 1
xdotool key Return; sleep 1
[ "$(utf8 "$file")" = "$(printf '20261105,食費,書店,1200,\n20261107,食費,ドラッグストア,980,')" ] ||
    fail "the month file: $(utf8 "$file" 2>/dev/null)"

# F1 opens the guide at the window's section: in the main window, the day page's.
xdotool windowfocus --sync "$main" 2>/dev/null || true
sleep 0.3
xdotool key F1
guide="$(wait_window 'ヘルプ: 日々の入力')" || { list_windows; fail "F1 opened no guide"; }
xdotool windowfocus --sync "$guide" 2>/dev/null || true
xdotool key Escape; sleep 0.5
echo "statement: ok"
