#!/bin/sh
# The window program where no window can be opened: it must say so where it
# was started from (in plain lines when that is a file: no terminal
# controls), take standard input that is not a terminal as the key press,
# and end with status 1; and say on standard error, in one line and nothing
# else (no library's own probe messages), why and which display it tried.
set -u
program=$1
case $program in
/*) ;;
*) program=$(pwd)/$program ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

printf 'This program requires an EGA graphics card with 256k to run.\n\n\nPress any key to continue....\n' \
    >"$work/expected"

failures=0
# $1 describes the case, $2 is what the line on standard error must say was
# tried; the rest are settings for env.
check() {
    description=$1
    tried=$2
    shift 2
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" \
        timeout 10 "$program" 9-15-73 </dev/null >"$work/output" 2>"$work/errors")
    status=$?
    if [ "$status" -ne 1 ]; then
        echo "$description: exit status $status, expected 1"
        cat "$work/errors"
        failures=$((failures + 1))
    fi
    if ! cmp -s "$work/expected" "$work/output"; then
        echo "$description: standard output differs; it was:"
        od -c "$work/output" | head -20
        failures=$((failures + 1))
    fi
    reasons=$(grep -c '^biorhythm: cannot open a window: ' "$work/errors")
    lines=$(wc -l <"$work/errors")
    if [ "$reasons" -ne 1 ] || [ "$lines" -ne 1 ] ||
        ! grep '^biorhythm: cannot open a window: ' "$work/errors" | grep -qF "($tried)"; then
        printf '%s\n' "$description: standard error does not give one reason ending in ($tried), alone; it was:"
        cat "$work/errors"
        failures=$((failures + 1))
    fi
}

check "no display server named" "neither DISPLAY nor WAYLAND_DISPLAY is set"
# libwayland says on standard error that it cannot find its socket's folder.
check "no display server named and no runtime folder" "neither DISPLAY nor WAYLAND_DISPLAY is set" -u XDG_RUNTIME_DIR
check "a runtime folder named by a relative path" 'tried WAYLAND_DISPLAY="wayland-93"' XDG_RUNTIME_DIR=run WAYLAND_DISPLAY=wayland-93
check "a display server that does not answer" 'tried DISPLAY=":93"' DISPLAY=:93
check "a display name with control bytes" 'tried DISPLAY=":93\e[2J"' "$(printf 'DISPLAY=:93\033[2J')"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "display-failure screen shown, status 1"
