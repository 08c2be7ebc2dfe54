#!/usr/bin/env bash
# Whether every C++ source and header is as clang-format (.clang-format at
# the top of the tree) would write it; lists those that are not. Fix them
# with: clang-format -i FILE...
#   scripts/check_format.sh [TOP]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"
mapfile -t files < <(find platform core textui store report stats menu app tests bench fuzz \
  \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not as .clang-format writes them (clang-format -i to mend):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
