# shellcheck shell=bash
# Sourced by the scripts that drive NET機能 in the real program (after xserver.sh and
# scratch.sh): what a user does to fetch the phone's entries.
#   import_by_keys MAIN_WINDOW PASSWORD
# opens the window menu with a right click outside the grid, takes NET機能 (the fifth item),
# types the password (the ID is known, so the keyboard starts there), checks with Enter,
# presses データ取り込み and closes the message that says what was imported.
import_by_keys() {
    local win="$1" password="$2" dialog box
    xdotool mousemove --window "$win" 400 90 click 3
    sleep 0.5
    for _ in 1 2 3 4 5; do xdotool key Down; sleep 0.1; done
    xdotool key Return
    dialog="$(wait_window 'NET 機能')" || fail "NET機能 did not open"
    sleep 0.3
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 0.2
    xdotool type --delay 30 "$password"
    xdotool key Return
    sleep 2
    # データ取り込み, bottom right of the dialog.
    xdotool mousemove --window "$dialog" 354 330 click 1
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^NET 機能$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^NET 機能$' >/dev/null 2>&1 && fail "the dialog stayed open"
    box="$(wait_window NET機能)" || fail "the import said nothing of what it did"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    sleep 0.2
    xdotool key Return
    sleep 0.3
}
