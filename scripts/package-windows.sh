#!/usr/bin/env bash
# Builds corvanta-courseware-setup.exe, the Windows installer of the program
# and a course: the sample course, or the course folder given. Builds what it
# needs first: the packages, the cross-built toolkit (once; it is cached) and
# the Windows program (build-windows/). Prints the installer's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
course=$(cd "${1:-$root/sample-course}" && pwd)
[[ -f $course/data/lessons.ini ]] || { echo "$course holds no data/lessons.ini" >&2; exit 1; }
cd "$root"
bash scripts/install-deps.sh --windows
COURSEWARE_WINDOWS_TOOLKIT=$(bash scripts/build-windows-toolkit.sh | tail -n 1)
export COURSEWARE_WINDOWS_TOOLKIT
cmake --preset windows >/dev/null
cmake --build --preset windows --target corvanta-courseware -j "$(nproc)" >&2
build=$root/build-windows
exe=$build/src/corvanta-courseware.exe
out=$build/package
version=$(cat "$build/version.txt")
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
  -DEXE="$exe" -DVERSION="$version" -DICON="$root/src/forms/pictures/plectrum.ico" \
  -DOUTFILE="$out/corvanta-courseware-setup.exe" -X"!include \"$list\"" \
  "$root/packaging/windows/installer.nsi" >&2
echo "$out/corvanta-courseware-setup.exe"
