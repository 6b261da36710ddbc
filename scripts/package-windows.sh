#!/usr/bin/env bash
# Builds corvanta-courseware-setup.exe, the Windows installer of the program
# and a course: the sample course, or the course folder given.
# Needs the Windows build (build-windows/, see the README's "Windows").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
course=$(cd "${1:-$root/sample-course}" && pwd)
build=${COURSEWARE_WINDOWS_BUILD:-$root/build-windows}
exe=$build/src/corvanta-courseware.exe
[[ -f $exe ]] || { echo "No Windows build at $exe" >&2; exit 1; }
[[ -f $course/data/lessons.ini ]] || { echo "$course holds no data/lessons.ini" >&2; exit 1; }
out=$build/package
mkdir -p "$out"

# The course's files, for the installer and, in reverse, the uninstaller.
list=$out/course-files.nsh
{
  echo '!macro InstallCourse'
  (cd "$course" && find . -type d | sort) | while read -r dir; do
    rel=${dir#./}; rel=${rel#.}
    win=${rel//\//\\}
    echo "  SetOutPath \"\$INSTDIR\\Course${win:+\\$win}\""
    (cd "$course/$dir" && find . -maxdepth 1 -type f | sort) | while read -r f; do
      echo "  File \"$course/${rel:+$rel/}${f#./}\""
    done
  done
  echo '!macroend'
  echo '!macro UninstallCourse'
  (cd "$course" && find . -type f | sort) | while read -r f; do
    rel=${f#./}
    echo "  Delete \"\$INSTDIR\\Course\\${rel//\//\\}\""
  done
  (cd "$course" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
    rel=${d#./}
    echo "  RMDir \"\$INSTDIR\\Course\\${rel//\//\\}\""
  done
  echo "  RMDir \"\$INSTDIR\\Course\""
  echo '!macroend'
} >"$list"

makensis -V2 -INPUTCHARSET UTF8 \
  -DEXE="$exe" -DVERSION=1.0.0.4 -DICON="$root/src/forms/plectrum.ico" \
  -DOUTFILE="$out/corvanta-courseware-setup.exe" -X"!include \"$list\"" \
  "$root/packaging/windows/installer.nsi" >&2
echo "$out/corvanta-courseware-setup.exe"
