#!/usr/bin/env bash
# Both packages as a new household installs them, in a clean Debian root the test makes from
# Debian's archive (debootstrap): apt installs them with lighttpd; lighty-enable-mod enables
# the service and lighttpd starts, as the service's README says for a system without
# systemd; two entries (加藤, 山口) are recorded through the service's form for the ID 山口,
# whose CP932 bytes are not UTF-8; the installed program, started in the root under Xvfb,
# fetches them by keys into its book; the service package is purged while lighttpd runs, and
# lighttpd goes on serving and starts again.
# Needs root for chroot. Exits 77 (skipped, with the reason) without root, a tool, or
# Debian's archive.
#   chroot.sh PACKAGE_FOLDER (tools/package's build/package)
set -euo pipefail
packages="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
[ "$(id -u)" = 0 ] || { echo "skipped: making a root to install into needs root"; exit 77; }
for tool in debootstrap chroot mount Xvfb xdotool curl; do
    command -v "$tool" >/dev/null ||
        { echo "skipped: $tool is missing (tools/setup --test installs it)"; exit 77; }
done
# shellcheck disable=SC1091
. /etc/os-release
[ "${ID:-}" = debian ] && [ -n "${VERSION_CODENAME:-}" ] ||
    { echo "skipped: the clean root is made from Debian's archive, this is ${ID:-unknown}"; exit 77; }
# shellcheck source=packages.sh
source "$here/packages.sh"

xvfb_pid=""
app_pid=""
scratch_pids=(app_pid xvfb_pid)
# shellcheck source=../support/scratch.sh
source "$here/../support/scratch.sh"
# shellcheck source=../e2e/xserver.sh
source "$here/../e2e/xserver.sh"
# shellcheck source=../e2e/netsteps.sh
source "$here/../e2e/netsteps.sh"
# shellcheck source=../support/ports.sh
source "$here/../support/ports.sh"

root="$work/root"
# Whatever runs in the root (the lighttpd its init script started) ends with the test, and
# /proc is unmounted before the scratch folder goes: rm never leaves the root's file system.
root_cleanup() {
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -9 "${proc#/proc/}" 2>/dev/null
    done
    mountpoint -q "$root/proc" && umount -l "$root/proc"
    scratch_cleanup
}
trap root_cleanup EXIT
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root \
        DEBIAN_FRONTEND=noninteractive "$@"
}

# The machine's own archive, else Debian's.
mirror="$(sed -n 's|^URIs: *\(http[^ ]*/debian\)$|\1|p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    head -n 1 || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
if ! debootstrap --variant=minbase "$VERSION_CODENAME" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
    echo "skipped: debootstrap could not make a $VERSION_CODENAME root from $mirror:"
    tail -n 3 "$work/debootstrap.log"
    exit 77
fi
# Process ids for the init script's start-stop-daemon; a sandbox that forbids the mount
# cannot run this check.
mount -t proc proc "$root/proc" 2>"$work/mount.log" ||
    { echo "skipped: /proc cannot be mounted in the root: $(cat "$work/mount.log")"; exit 77; }
cp "$deb" "$service" "$root/tmp/"
# No service starts while packages are installed into a root, as in Debian's container images.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
in_root apt-get update >"$work/apt.log" 2>&1 || fail "apt-get update in the root: $(tail -n 5 "$work/apt.log")"
in_root apt-get install -y "/tmp/$(basename "$deb")" "/tmp/$(basename "$service")" lighttpd \
    >>"$work/apt.log" 2>&1 || fail "apt could not install the packages: $(tail -n 20 "$work/apt.log")"
rm "$root/usr/sbin/policy-rc.d"

# The README's steps. lighttpd listens on a port of its own: this machine's 80 may be taken.
port="$(free_port)" || fail "no free port"
sed -i "s|^server.port .*|server.port = $port|" "$root/etc/lighttpd/lighttpd.conf"
in_root lighty-enable-mod vantrel >"$work/enable.log" 2>&1 ||
    fail "lighty-enable-mod vantrel failed: $(cat "$work/enable.log")"
in_root service lighttpd start >"$work/start.log" 2>&1 ||
    fail "lighttpd did not start: $(cat "$work/start.log") $(cat "$root/var/log/lighttpd/error.log" 2>/dev/null)"
wait_port "$port" || fail "lighttpd does not listen on $port"
url="http://127.0.0.1:$port/cgi-bin/vantrel.cgi"

# Two entries for today through the form: 食費 加藤 320 and 食費 山口 1280, ID 山口.
today="$(date +%Y%m%d)"
for entry in '%89%C1%93%A1&amount=320' '%8ER%8C%FB&amount=1280'; do
    got="$(curl -s -o "$work/body" -w '%{http_code}' --data \
        "action=add&id=%8ER%8C%FB&pass=secret&date=$today&category=%90H%94%EF&description=$entry&memo=" "$url")"
    [ "$got" = 200 ] || fail "recording $entry answered $got: $(cat "$work/body")"
done

# The installed program in the root, with a new book that knows the service; its window is
# on an X server outside the root, reached on loopback.
start_xvfb 350 390 tcp || fail "no free X display"
xvfb_pid=$XVFB_PID
book="$root/root/book"
mkdir -p "$book"
cp "$root/usr/share/vantrel/setting.dat" "$book/setting.dat"
printf '[net]\r\nurl=%s\r\nid=\x8eR\x8c\xfb\r\n' "$url" >"$book/ini.ini"
mkdir -p "$root/tmp/runtime"
chmod 700 "$root/tmp/runtime"
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
    DISPLAY="127.0.0.1$DISPLAY" XDG_RUNTIME_DIR=/tmp/runtime VANTREL_HOME=/root/book \
    /usr/bin/vantrel >"$work/app.log" 2>&1 &
app_pid=$!
win="$(wait_window Vantrel)" || { list_windows; fail "the installed program showed no window: $(cat "$work/app.log")"; }
sleep 0.5
import_by_keys "$win" secret
month="$book/data/${today:0:6}.csv"
expected="$(printf '%s,\x90H\x94\xef,\x89\xc1\x93\xa1,320,\r\n%s,\x90H\x94\xef,\x8eR\x8c\xfb,1280,\r\n' \
    "$today" "$today")"
[ "$(cat "$month" 2>/dev/null)" = "$expected" ] ||
    fail "the book did not get both entries: $(od -c "$month" 2>&1 | head -n 8)"
kill -TERM "$app_pid"
wait "$app_pid" || fail "the program ended with status $?: $(cat "$work/app.log")"
app_pid=""

# Purged while lighttpd runs: the snippet, its link and the store go, the running server
# reloads and serves on, and it starts again from nothing.
in_root dpkg --purge vantrel-service >"$work/purge.log" 2>&1 ||
    fail "dpkg --purge vantrel-service failed: $(cat "$work/purge.log")"
[ ! -e "$root/etc/lighttpd/conf-enabled/50-vantrel.conf" ] &&
    [ ! -L "$root/etc/lighttpd/conf-enabled/50-vantrel.conf" ] || fail "the purge left the snippet's link"
[ ! -e "$root/var/lib/vantrel" ] || fail "the purge left the store"
wait_port "$port" || fail "lighttpd stopped serving when the package was purged"
in_root lighttpd -tt -f /etc/lighttpd/lighttpd.conf >"$work/check.log" 2>&1 ||
    fail "lighttpd no longer takes its configuration: $(cat "$work/check.log")"
in_root service lighttpd restart >"$work/restart.log" 2>&1 ||
    fail "lighttpd did not start again after the purge: $(cat "$work/restart.log")"
wait_port "$port" || fail "lighttpd does not listen after the purge"
got="$(curl -s -o /dev/null -w '%{http_code}' "$url")"
[ "$got" = 404 ] || fail "after the purge the service's address answered $got, not 404"
echo "installed in a clean $VERSION_CODENAME root: enabled, recorded, fetched, purged, lighttpd serves on"
