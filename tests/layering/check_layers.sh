#!/usr/bin/env bash
# Checks every #include of the source folders against the layer rules: which project folders and
# which toolkit headers each folder may use. Prints each breach and exits 1 if there is any.
set -euo pipefail
root=${1:?usage: check_layers.sh SOURCE_ROOT}
cd "$root"

# Project folders each layer may include from, most specific layer first. "platform" means the
# window layer's interface (headers directly in platform/), never a backend.
declare -A allowed=(
  [platform/headless]="platform platform/headless"
  [platform/qt]="platform platform/qt"
  [platform/win32]="platform platform/win32"
  [platform/web]="platform platform/web"
  [platform]="platform"
  [runtime]="runtime platform"
  [formula]="formula runtime platform"
  [ui]="ui runtime platform"
  [scheme]="scheme ui formula runtime platform"
  [design]="design formula runtime platform"
  [app/calculator]="app/calculator design scheme ui formula runtime platform platform/headless"
  [app/rcfilter]="app/rcfilter app/calculator design scheme ui formula runtime platform platform/qt platform/win32"
  [app/cli]="app/cli app/calculator design scheme ui formula runtime platform platform/headless platform/win32"
  [app/web]="app/web app/rcfilter scheme ui formula runtime platform platform/web"
)
layers=(platform/headless platform/qt platform/win32 platform/web platform runtime formula ui scheme
        design app/calculator app/rcfilter app/cli app/web)

# Toolkit headers (Qt, Win32, Emscripten's) and the only folders that may include them.
is_qt() { [[ $1 =~ ^Q[A-Za-z]*(/|$) || $1 =~ ^Qt ]]; }
is_emscripten() { [[ $1 =~ ^emscripten(/|\.h$) ]]; }
is_win32() { [[ ${1,,} =~ ^(windows|winuser|wingdi|winbase|commctrl|shellapi|shlobj|windowsx|uxtheme|objbase|dwmapi|shellscalingapi)\.h$ ]]; }

layer_of() {
  local file=$1 layer
  for layer in "${layers[@]}"; do
    [[ $file == "$layer"/* ]] && { echo "$layer"; return; }
  done
}

# The project folder an include names: the longest known layer prefix of its path.
folder_of() {
  local inc=$1 layer
  for layer in "${layers[@]}"; do
    [[ $inc == "$layer"/* ]] && { echo "$layer"; return; }
  done
  echo "${inc%%/*}"
}

breaches=0
report() { echo "$1"; breaches=$((breaches + 1)); }

while IFS= read -r -d '' file; do
  layer=$(layer_of "$file")
  [ -n "$layer" ] || continue
  lineno=0
  while IFS= read -r line; do
    lineno=$((lineno + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
    kind=${BASH_REMATCH[1]} inc=${BASH_REMATCH[2]}
    if [ "$kind" = "<" ]; then
      if is_qt "$inc" && [ "$layer" != platform/qt ]; then
        report "$file:$lineno: Qt header <$inc> outside platform/qt"
      elif is_win32 "$inc" && [ "$layer" != platform/win32 ] && [[ $layer != app/* ]]; then
        report "$file:$lineno: Win32 header <$inc> outside platform/win32 and the programs"
      elif is_emscripten "$inc" && [ "$layer" != platform/web ] && [[ $layer != app/* ]]; then
        report "$file:$lineno: Emscripten header <$inc> outside platform/web and the programs"
      fi
      continue
    fi
    [[ $inc == */* ]] || continue  # a neighbour in the same folder
    target=$(folder_of "$inc")
    ok=0
    for a in ${allowed[$layer]}; do
      [ "$a" = "$target" ] && ok=1
    done
    [ $ok -eq 1 ] || report "$file:$lineno: $layer may not include \"$inc\" (allowed: ${allowed[$layer]})"
  done < "$file"
done < <(find platform runtime formula ui scheme design app -type f \( -name '*.h' -o -name '*.cpp' \) \
           -print0 2>/dev/null | sort -z)

if [ $breaches -gt 0 ]; then
  echo "$breaches include(s) break the layer rules"
  exit 1
fi
echo "layer rules hold"
