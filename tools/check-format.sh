#!/usr/bin/env bash
# Lists the C++ files that differ from .clang-format and fails when there is any.
# To fix them: git ls-files '*.h' '*.cpp' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "error: clang-format is not installed" >&2; exit 2; }
differ=()
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    differ+=("$file")
  fi
done < <(git ls-files -z '*.h' '*.cpp')
if [ ${#differ[@]} -gt 0 ]; then
  echo "These files differ from .clang-format ($(clang-format --version)):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  echo "Fix: clang-format -i <file>..." >&2
  exit 1
fi
echo "Formatting holds over every C++ file."
