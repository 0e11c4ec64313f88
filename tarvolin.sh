#!/usr/bin/env bash
# Sets Tarvolin up on Debian 12 and runs it, packages it or tests it.
#   ./tarvolin.sh run      install what is missing, build, make the databases, start the program
#   ./tarvolin.sh package  the same set-up, then build/tarvolin_<version>_amd64.deb, checked by lintian
#   ./tarvolin.sh test     the same set-up, then the format check, every test with
#                          warnings as errors, the package and its smoke test, and every
#                          test again in a build with AddressSanitizer,
#                          UndefinedBehaviorSanitizer and LeakSanitizer
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${TARVO_BUILD_DIR:-$here/build}"
sanitize_build="${TARVO_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
jobs="${TARVO_JOBS:-$(nproc 2>/dev/null || echo 2)}"

packages=(
  build-essential cmake ninja-build pkg-config ca-certificates
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
  libsqlite3-dev sqlite3 libsodium-dev libpq-dev postgresql
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth fonts-dejavu-core unrtf poppler-utils
  clang-format git
  dpkg-dev file lintian desktop-file-utils appstream
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Installing packages needs root: run '$0 ${cmd}' as root (or install sudo)." >&2
    exit 1
  fi
}

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

build_program() {
  # Without an argument the build keeps its warnings setting, so that run,
  # package and test after each other build nothing twice.
  cmake -G Ninja -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${1:+-DTARVO_WERROR="$1"}
  ninja -C "$build" -j "$jobs"
}

check_format() {
  # Every tracked C++ file as the project's .clang-format writes it.
  local files
  mapfile -t files < <(git -C "$here" ls-files '*.cpp' '*.h')
  echo "Checking the format of ${#files[@]} files."
  (cd "$here" && clang-format --dry-run --Werror "${files[@]}")
}

# True when there is no lines database, or only the default one of an earlier
# version, which was built from the Debian packages alone.
lines_db_wanted() {
  [ ! -f "$build/Tarvo.dat" ] ||
    sqlite3 -readonly "$build/Tarvo.dat" "SELECT Version FROM About" 2>/dev/null | grep -q ' (Debian packages)$'
}

need_package_lists() {
  # apt-get download needs the package lists.
  ls /var/lib/apt/lists/*_Packages >/dev/null 2>&1 || as_root apt-get update
}

make_databases() {
  # The three files the program finds next to itself. The default lines
  # database is built from the NIST exports in data/nist and from Debian
  # packages that apt-get downloads.
  if lines_db_wanted; then
    need_package_lists
    "$build/tarvo-mkdb" --out "$build/Tarvo.dat" --cache "$build/data-cache"
  fi
  [ -f "$build/Setting.dat" ] || "$build/tarvo-mkdb" --filters "$build/Setting.dat"
  [ -f "$build/tarvo.mdw" ] || "$build/tarvo-mkdb" --workgroup "$build/tarvo.mdw"
}

install_templates() {
  # The report templates that ship with the program go next to it; templates
  # the user added there stay.
  mkdir -p "$build/Reports"
  cp "$here"/Reports/*.wri "$build/Reports/"
}

start_program() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting Tarvolin on a virtual X server."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tarvo"
  fi
  exec "$build/tarvo"
}

package_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt"
}

make_package() {
  # The lines database the package ships, built afresh with the default
  # password whatever the settings of the one who builds it, then the package
  # of what the build folder installs.
  local settings
  settings="$(mktemp -d)"
  need_package_lists
  mkdir -p "$build/package"
  XDG_CONFIG_HOME="$settings" "$build/tarvo-mkdb" --out "$build/package/Tarvo.dat" --cache "$build/data-cache"
  rm -rf "$settings"
  rm -f "$build"/tarvolin_*_amd64.deb
  (cd "$build" && cpack -G DEB)
  local deb
  deb="$build/tarvolin_$(package_version)_amd64.deb"
  echo "Checking $deb with lintian."
  lintian --fail-on error,warning --display-info "$deb"
}

package_tests() {
  "$here/packaging/smoke-test.sh" "$build/tarvolin_$(package_version)_amd64.deb"
}

run_tests() {
  export QT_QPA_PLATFORM=offscreen
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 600
}

sanitizer_tests() {
  # The same tests built with the sanitizers; a leak, an invalid access or
  # undefined behaviour fails the test that caused it.
  cmake -G Ninja -S "$here" -B "$sanitize_build" -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON \
    -DTARVO_WERROR=ON -DTARVO_BUILD_BENCH=OFF
  ninja -C "$sanitize_build" -j "$jobs"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_tests "$sanitize_build"
}

cmd="${1:-}"
case "$cmd" in
  run) install_packages; build_program; make_databases; install_templates; start_program ;;
  package) install_packages; build_program; make_package ;;
  test)
    install_packages
    check_format
    build_program ON
    make_databases
    install_templates
    run_tests "$build"
    make_package
    package_tests
    sanitizer_tests
    ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac
