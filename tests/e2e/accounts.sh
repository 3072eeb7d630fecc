#!/usr/bin/env bash
# Accounts in the real program under Xvfb, by keys alone (xdotool), checked from outside:
# 口座設定 adds a bank account with its opening balance, the day page then keeps each row's
# account, a transfer from the bank to the wallet goes in by keys and counts in no total,
# 口座残高 books the wallet's counted difference, and the month file stays readable as before.
#   accounts.sh VANTREL_EXECUTABLE SETTING_DAT
set -euo pipefail
exe="$1"
setting="$2"

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    list_windows
    exit 1
}

# shellcheck source=xserver.sh
source "$(dirname "$0")/xserver.sh"
start_xvfb 191 240 || fail "no free X display"
xvfb_pid=$XVFB_PID
export QT_QPA_PLATFORM=xcb

make_home "$setting"
today="$(date +%Y%m%d)"
month="${today:0:6}"
file="$home/data/$month.csv"
utf8() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }

"$exe" &
app_pid=$!
win="$(wait_window Vantrel)" || fail "the main window did not appear"
sleep 0.5
focus() { xdotool windowfocus --sync "$win" 2>/dev/null || true; sleep 0.3; }
focus

# 口座設定: Ctrl+N adds an account and opens its name; Enter walks on to 種類, → to 開始残高.
xdotool key ctrl+shift+l; sleep 1
xdotool key ctrl+n; sleep 0.4
xdotool key ctrl+a; xdotool type --delay 50 'Bank'; xdotool key Return; sleep 0.3
xdotool key Right; sleep 0.2
xdotool key F2; sleep 0.3; xdotool key ctrl+a
xdotool type --delay 50 '300,000'; xdotool key Return; sleep 0.4
xdotool key ctrl+s; sleep 0.8
[ "$(utf8 "$home/accounts.dat")" = "$(printf 'account,1,財布,cash,0,,open,0,27,1,0,\naccount,2,Bank,bank,300000,,open,0,27,1,0,')" ] ||
    fail "accounts.dat: $(utf8 "$home/accounts.dat")"

# An expense of the wallet, the first account: its line is the one an older version writes.
focus
xdotool key F2; sleep 0.3; xdotool key Down; xdotool key Return; sleep 0.3
xdotool type --delay 50 'lunch'; xdotool key Return; sleep 0.3
xdotool type --delay 50 '800'; xdotool key Return; sleep 0.5
grep -q ",lunch,800,$(printf '\r')\$" "$file" || fail "the wallet's row: $(utf8 "$file")"

# A transfer: 振替 is the last choice of 費目; its 口座 cell offers the pairs of accounts.
xdotool key ctrl+n; sleep 0.3
xdotool key F2; sleep 0.3; xdotool key End; xdotool key Return; sleep 0.3
xdotool type --delay 50 'ATM'; xdotool key Return; sleep 0.3
xdotool type --delay 50 '30000'; xdotool key Return; sleep 0.3
xdotool key Return; sleep 0.3
xdotool key F2; sleep 0.3; xdotool key Down; xdotool key Return; sleep 0.5
[ "$(utf8 "$file" | tail -1)" = "$today,振替,ATM,30000,,2,1" ] ||
    fail "the transfer: $(utf8 "$file")"

# 口座残高: the wallet holds 29,200 by the book; 29,000 counted books 200 as 使途不明金.
focus
xdotool key ctrl+l; sleep 1
xdotool key alt+k; xdotool type --delay 50 '29000'; xdotool key Return; sleep 0.8
xdotool key Return; sleep 0.8
xdotool key Escape; sleep 0.5
[ "$(utf8 "$file" | tail -1)" = "$today,使途不明金,残高確認,200," ] ||
    fail "the counted difference: $(utf8 "$file")"
grep -q "account,1,財布,cash,0,,open,0,27,1,0,$today" <(utf8 "$home/accounts.dat") ||
    fail "the count's date: $(utf8 "$home/accounts.dat")"
echo "accounts: ok"
