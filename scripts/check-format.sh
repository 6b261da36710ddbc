#!/usr/bin/env bash
# Checks that every C++ source is formatted as .clang-format says; changes
# nothing. `scripts/check-format.sh --fix` formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
if [[ ${1:-} == --fix ]]; then
  exec clang-format -i "${files[@]}"
fi
exec clang-format --dry-run --Werror "${files[@]}"
