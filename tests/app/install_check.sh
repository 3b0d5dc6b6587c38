#!/usr/bin/env bash
# The installed programs: `cmake --install` into a fresh prefix, then the runner plays from the root folder
# on the installed content, and both programs refuse to start, with status 2 and a message naming what is
# missing and where they looked, when their content is incomplete or absent; no data folder is made then.
# A second copy refuses a data folder that a running one holds.
set -euo pipefail
build="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
bin="$work/prefix/bin"
content="$work/prefix/share/island/content"
fail() {
  echo "install check: $*" >&2
  exit 1
}
[ -f "$content/Config/ConfigLevels.json" ] || fail "no content installed at $content"
[ ! -e "$content/Content.cpp" ] || fail "the content's source code was installed"

cd /
summary=$("$bin/island-sim" --seconds 10 --utc 1767225600 --summary)
echo "$summary" | grep -q '"scene":"MAP_1"' || fail "the installed runner did not reach island 1: $summary"
echo "$summary" | grep -q '"energy":100' || fail "the installed runner played without its sheets: $summary"

# Expects status 2, no data folder, and every given text in the message.
refuses() {
  local what="$1"
  shift
  local status=0
  "$@" --data-dir "$work/data" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$what: status $status, not 2: $(cat "$work/err")"
  [ ! -e "$work/data" ] || fail "$what: a data folder was made"
  for text in "${expected[@]}"; do
    grep -qF -- "$text" "$work/err" || fail "$what: the message lacks '$text': $(cat "$work/err")"
  done
}

# The installed folder is the first place looked: a sheet missing there stops the run, though the source
# tree still has it.
mv "$content/Config/ConfigLevels.json" "$work/ConfigLevels.json"
expected=("island-sim: the content folder $content is incomplete: missing Config/ConfigLevels"
  "installed beside the program: $content")
refuses "a missing sheet" "$bin/island-sim" --seconds 1
mv "$work/ConfigLevels.json" "$content/Config/ConfigLevels.json"

expected=("content folder was not found" "ISLAND_CONTENT_DIR: $work/nowhere (not there)")
refuses "a wrong variable" env ISLAND_CONTENT_DIR="$work/nowhere" "$bin/island-sim" --seconds 1
expected=("island: the game's content folder was not found" "--content-dir: $work/nowhere (not there)")
refuses "a wrong option" "$bin/island" --content-dir "$work/nowhere" --close-after 1

# A second copy on a data folder that a running one holds: status 2 and the folder named; it writes nothing.
mkdir -p "$work/held"
status=0
flock "$work/held/.lock" "$bin/island-sim" --seconds 1 --data-dir "$work/held" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a held data folder: status $status, not 2: $(cat "$work/err")"
grep -qF "the data folder $work/held is in use by another running copy" "$work/err" ||
  fail "a held data folder: the message does not name it: $(cat "$work/err")"
[ "$(ls -A "$work/held")" = ".lock" ] || fail "a held data folder: the second copy wrote into it"

for program in island island-sim; do
  "$bin/$program" --help 2>"$work/help"
  grep -q -- "--content-dir" "$work/help" || fail "$program --help does not name --content-dir"
  grep -q "ISLAND_CONTENT_DIR" "$work/help" || fail "$program --help does not name ISLAND_CONTENT_DIR"
done
rm -rf "$work"
echo "install check: passed"
