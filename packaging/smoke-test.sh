#!/usr/bin/env bash
# Smoke test of the Debian package: unpacks it into a temporary root, starts
# the installed program from there on Qt's offscreen platform with a home and
# data folder of its own, waits until it shows its log-on dialog, checks the
# files its first start made, then ends it and removes everything.
#   packaging/smoke-test.sh build/tarvolin_<version>_amd64.deb
set -euo pipefail

deb="$(realpath "$1")"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/tarvolin-smoke.XXXXXX")"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "smoke test: $*" >&2
  [ -f "$tmp/log" ] && grep -v '^qt\.widgets\.painting' "$tmp/log" | tail -20 >&2
  exit 1
}

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/tarvolin"
[ -x "$program" ] || fail "the package has no usr/bin/tarvolin"
(cd "$root" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+%s) >"$tmp/root-before"

# Starts the installed program with nothing of this machine's user: home,
# settings, data, cache and runtime folders all below $tmp/$1. The widgets'
# painting log says which windows were painted.
start() {
  local home="$tmp/$1"
  mkdir -p "$home" && mkdir -m 700 "$home/runtime"
  env -i PATH="$PATH" LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES="qt.widgets.painting=true" "$program" >"$tmp/log" 2>&1 &
  pid=$!
  local waited=0
  until grep -q 'Flushing .* of CLogOnDlg(' "$tmp/log"; do
    # Nothing may go wrong on the way: a message box means it did.
    ! grep -q 'of QMessageBox(' "$tmp/log" || fail "a message box was shown before the log-on dialog"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its log-on dialog"
    [ "$waited" -lt 600 ] || fail "no log-on dialog within 60 s"
    sleep 0.1
    waited=$((waited + 1))
  done
  ! grep -q 'of QMessageBox(' "$tmp/log" || fail "a message box was shown before the log-on dialog"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

# The files a first start makes: a filters database and a workgroup file with
# Admin, and nothing else.
check_files() {
  local folder="$1"
  [ "$(sqlite3 -readonly "$folder/Setting.dat" "SELECT Version FROM About")" = "${deb_version}" ] ||
    fail "$folder/Setting.dat is no filters database of this version"
  [ "$(sqlite3 -readonly "$folder/Setting.dat" \
      "SELECT count(*) FROM sqlite_master WHERE name IN ('Filters', 'GroupElem')")" = 2 ] ||
    fail "$folder/Setting.dat lacks its tables"
  [ "$(sqlite3 -readonly "$folder/tarvolin.mdw" "SELECT Name FROM Accounts WHERE IsGroup = 0")" = Admin ] ||
    fail "$folder/tarvolin.mdw holds no Admin account"
  [ "$(ls -A "$folder" | tr '\n' ' ')" = "Setting.dat tarvolin.mdw " ] ||
    fail "$folder holds more than its two files: $(ls -A "$folder")"
}

deb_version="$(dpkg-deb -f "$deb" Version)"

# A user's first start: the files in $XDG_DATA_HOME/tarvolin, readable by the
# user alone.
start user
data="$tmp/user/data/tarvolin"
[ -d "$data" ] || fail "no data folder $data"
[ "$(stat -c %a "$data")" = 700 ] || fail "$data has mode $(stat -c %a "$data"), not 700"
[ "$(stat -c %a "$data/tarvolin.mdw")" = 600 ] || fail "the workgroup file is not the user's alone"
check_files "$data"
# Nothing was written elsewhere in the home but the libraries' caches.
stray="$(cd "$tmp/user" && find . -type f ! -path './data/tarvolin/*' ! -path './cache/*')"
[ -z "$stray" ] || fail "files outside the data folder: $stray"

# A laboratory's folder named by the setting DataFolder takes the files
# instead; the user's data folder stays unmade.
mkdir -p "$tmp/lab/config/Quorvex" "$tmp/shared"
printf '[Settings]\nDataFolder=%s\n' "$tmp/shared" >"$tmp/lab/config/Quorvex/Tarvolin.conf"
start lab
check_files "$tmp/shared"
[ ! -e "$tmp/lab/data/tarvolin" ] || fail "the data folder was made although DataFolder names another"

# The unpacked package is as it was: the program wrote nothing beside itself.
(cd "$root" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+%s) >"$tmp/root-after"
diff "$tmp/root-before" "$tmp/root-after" >&2 || fail "the program changed its installed files"

echo "smoke test: the package starts, shows its log-on dialog and makes its files in the data folder."
