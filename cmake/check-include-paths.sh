#!/usr/bin/env bash
# Fails, naming file and line, when a C++ file of the source tree includes a
# path through "..", which climbs out of a folder: such a path reaches headers
# past the include roots that keep each layer from naming the layers above it.
#   check-include-paths.sh <source tree>
set -uo pipefail
cd "${1:?usage: $0 <source tree>}" || exit 2

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\./'
hits=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" src tests tools bench)
case $? in
  0)
    echo "$hits"
    echo "Include these by their path under the include root of their layer."
    exit 1
    ;;
  1) echo "No include climbs out of its folder." ;;
  *) exit 2 ;;
esac
