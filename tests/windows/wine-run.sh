#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: CTest's emulator for the tests.
# Wine keeps variables named QT_* from the Windows side and passes WINEQT_* on in their
# place, so each QT_* setting (QT_QPA_PLATFORM=offscreen for the widget tests, ...) is
# handed on that way.
#
# The widget tests ask for the offscreen platform, which in a Windows Qt knows no fonts
# (it lists them with FreeType from a font folder that Windows does not have): here they
# run on the windows platform, on the Wine session's X screen, as the program does.
set -euo pipefail
[[ ${QT_QPA_PLATFORM:-} == offscreen ]] && unset QT_QPA_PLATFORM
while IFS='=' read -r name _; do
    [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
exec wine "$@"
