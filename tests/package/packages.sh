# shellcheck shell=bash disable=SC2034
# Sourced by the package checks with `packages` set to tools/package's folder: sets `deb` and
# `service` to the program's and the web service's packages there, or ends the check.
deb="$(ls "$packages"/vantrel_*.deb 2>/dev/null | head -n 1 || true)"
service="$(ls "$packages"/vantrel-service_*.deb 2>/dev/null | head -n 1 || true)"
[ -n "$deb" ] && [ -n "$service" ] || { echo "FAIL: no packages in $packages (run tools/package)"; exit 1; }
