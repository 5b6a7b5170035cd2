#!/usr/bin/env bash
# Suite guard: the user's own XDG folders must come out of a test run as they went in.
#   xdg-guard.sh snapshot STATE BUILD_DIR   records the files the application could write there
#   xdg-guard.sh check    STATE BUILD_DIR   fails when one of them was written by this build
# Other programs (another checkout's run, the application itself) may write the same files
# meanwhile; a change counts against this run only when the file names this build tree.
set -euo pipefail
mode=$1 state=$2 build=$3
data=${XDG_DATA_HOME:-$HOME/.local/share}
config=${XDG_CONFIG_HOME:-$HOME/.config}
listing() {
  shopt -s nullglob
  local files=("$data"/applications/Dunivo2* "$data"/mime/packages/Dunivo2* "$config/mimeapps.list")
  local d
  for d in "$data/Dunivo2" "$config/Dunivo2"; do
    if [ -d "$d" ]; then while IFS= read -r -d "" f; do files+=("$f"); done < <(find "$d" -type f -print0 2>/dev/null); fi
  done
  # Another program's atomic save may take a file away between the listing and the read.
  local f
  for f in "${files[@]}"; do sha256sum "$f" 2>/dev/null || true; done | sort -k2
}
case $mode in
  snapshot) listing >"$state" ;;
  check)
    [ -f "$state" ] || { echo "no snapshot at $state"; exit 1; }
    bad=0
    while read -r sum path; do
      grep -qxF "$sum  $path" "$state" && continue
      if grep -qF "$build/" "$path" 2>/dev/null; then
        echo "written by the tests: $path"
        sed 's/^/    /' "$path" | head -20
        bad=1
      fi
    done < <(listing)
    [ $bad -eq 0 ] && echo "user XDG folders untouched ($data, $config)"
    exit $bad
    ;;
  *) echo "usage: $0 snapshot|check STATE BUILD_DIR" >&2; exit 2 ;;
esac
