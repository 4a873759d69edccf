#!/usr/bin/env bash
# The layer checker must flag each breach below and pass each allowed include: one small tree per row.
set -uo pipefail
checker=$(dirname "$0")/check_layers.sh
failures=0
# file | include line | expected: breach or ok
while IFS='|' read -r file include expected; do
  tree=$(mktemp -d)
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$include" > "$tree/$file"
  if output=$("$checker" "$tree" 2>&1); then got=ok; else got=breach; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $file with '$include': expected $expected, got $got"
    echo "$output"
    failures=$((failures + 1))
  fi
  rm -rf "$tree"
done <<'ROWS'
runtime/Timer.cpp|#include "platform/WindowSystem.h"|ok
runtime/Data.cpp|#include "ui/Label.h"|breach
runtime/Data.cpp|#include "formula/Formula.h"|breach
runtime/Data.cpp|#include "scheme/RcFilterScheme.h"|breach
runtime/Data.cpp|#include "platform/headless/HeadlessControls.h"|breach
formula/Formula.cpp|#include "runtime/Link.h"|ok
formula/Formula.cpp|#include "ui/Label.h"|breach
ui/Label.cpp|#include "formula/Formula.h"|breach
ui/Label.cpp|#include "platform/qt/QtInternals.h"|breach
ui/EditBox.cpp|#include "platform/win32/Win32Controls.h"|breach
scheme/RcFilterScheme.cpp|#include "ui/Label.h"|ok
scheme/RcFilterScheme.cpp|#include "platform/headless/HeadlessWindowSystem.h"|breach
scheme/RcFilterScheme.cpp|#include "app/cli/Cli.h"|breach
platform/WindowSystem.cpp|#include "runtime/Data.h"|breach
platform/qt/QtControls.cpp|#include <QWidget>|ok
platform/qt/QtControls.cpp|#include "platform/headless/HeadlessControls.h"|breach
platform/headless/HeadlessControls.cpp|#include <QtCore/QString>|breach
ui/Label.cpp|#include <QLabel>|breach
scheme/RcFilterScheme.cpp|  #  include <QWidget>|breach
runtime/Timer.cpp|#include <windows.h>|breach
platform/win32/Win32Controls.cpp|#include <windows.h>|ok
platform/win32/Win32Controls.cpp|#include <QWidget>|breach
app/rcfilter/main.cpp|#include "platform/qt/QtWindowSystem.h"|ok
design/Solve.cpp|#include "runtime/NumberText.h"|ok
design/Solve.cpp|#include "scheme/RcFilterScheme.h"|breach
design/Solve.cpp|#include "ui/Label.h"|breach
design/Solve.cpp|#include "app/cli/Calculator.h"|breach
design/Figure.cpp|#include <QPainter>|breach
scheme/RcFilterScheme.cpp|#include "design/Solve.h"|breach
runtime/Data.cpp|#include "design/ESeries.h"|breach
app/cli/SolveCommand.cpp|#include "design/Solve.h"|ok
app/cli/Calculator.h|#include "app/calculator/HiddenCalculator.h"|ok
app/rcfilter/StandardValues.h|#include "app/calculator/HiddenCalculator.h"|ok
app/rcfilter/StandardValues.cpp|#include "platform/headless/HeadlessWindowSystem.h"|breach
app/calculator/HiddenCalculator.cpp|#include "app/cli/Calculator.h"|breach
app/calculator/HiddenCalculator.cpp|#include "platform/qt/QtWindowSystem.h"|breach
app/cli/main.cpp|#include <windows.h>|ok
app/cli/main.cpp|#include "platform/qt/QtWindowSystem.h"|breach
platform/web/WebWindowSystem.cpp|#include <emscripten/emscripten.h>|ok
platform/web/WebWindowSystem.cpp|#include "platform/headless/HeadlessControls.h"|breach
ui/EditBox.cpp|#include <emscripten/emscripten.h>|breach
runtime/Timer.cpp|#include <emscripten.h>|breach
platform/headless/HeadlessControls.cpp|#include "platform/web/WebWindowSystem.h"|breach
app/web/main.cpp|#include "platform/web/WebWindowSystem.h"|ok
app/web/main.cpp|#include "platform/qt/QtWindowSystem.h"|breach
ROWS
[ $failures -eq 0 ] && echo "the checker flags every breach in the table" || exit 1
