#!/usr/bin/env bash
# Builds what the Windows build links, for x86_64-w64-mingw32, from Debian's
# own source packages: libpng, wxWidgets 3.2 (static, with only the libraries
# the program uses), GoogleTest, SQLite and gumbo. The result goes to a cache
# folder outside the tree, named after the versions and the flags, and is
# built only when that name changes (SQLite and gumbo, which came later, have
# a mark of their own in it). Prints the folder (the prefix) on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${COURSEWARE_CROSS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/courseware-cross}
host=x86_64-w64-mingw32
jobs=$(nproc)

# The Edge engine needs Microsoft's WebView2 SDK, which no Debian package
# has: COURSEWARE_WEBVIEW_EDGE=1 builds it in, for a machine that has the SDK.
edge=--disable-webviewedge
[[ ${COURSEWARE_WEBVIEW_EDGE:-0} == 1 ]] && edge=--enable-webviewedge
wx_flags=(--disable-shared --enable-unicode --with-msw --with-zlib=sys --with-libpng=sys
  --without-libjpeg --without-libtiff --without-expat --without-regex --without-liblzma
  --disable-xrc --disable-html --disable-aui --disable-stc --disable-richtext
  --disable-propgrid --disable-ribbon --disable-mediactrl --disable-sound --disable-webrequest
  --enable-webview --enable-webviewie "$edge" --disable-svg --disable-gif
  --disable-pcx --disable-iff --disable-pnm --disable-tga --disable-postscript --disable-printarch
  --disable-debugreport --disable-sockets --disable-url --disable-protocol --disable-fs_inet)
versions="wxwidgets3.2=3.2.2+dfsg-2 libpng1.6=1.6.39-2+deb12u5 googletest=1.12.1-0.2"
key=$(printf '%s\n' "$versions" "${wx_flags[@]}" "$(${host}-g++-posix --version | head -1)" \
  | sha256sum | cut -c1-12)
prefix=$cache/toolkit-$key
sqlite=sqlite3=3.40.1-2+deb12u2
sqlite_mark=$prefix/.sqlite-${sqlite#*=}
gumbo=gumbo-parser=0.10.1+dfsg-5
gumbo_mark=$prefix/.gumbo-${gumbo#*=}
if [[ -f $prefix/.complete && -f $sqlite_mark && -f $gumbo_mark ]]; then
  echo "$prefix"
  exit 0
fi

# The sources, through a source list of our own: the machine's apt setup is
# neither changed nor needed beyond the mirror it already names.
apt_dir=$cache/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$cache/src"
awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs: [^ \n]*\/debian\n/ { print }' \
  /etc/apt/sources.list.d/debian.sources \
  | sed 's/^Types: deb$/Types: deb-src/; s/^Suites: .*/Suites: bookworm/' \
  >"$apt_dir/sources.list.d/debian-src.sources"
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)
cd "$cache/src"
need=()
for pv in $versions $sqlite $gumbo; do
  [[ -f ${pv%%=*}_${pv#*=}.dsc ]] || need+=("$pv")
done
if ((${#need[@]})); then
  apt-get -q "${apt_options[@]}" update >/dev/null
  apt-get -q "${apt_options[@]}" source --download-only "${need[@]}" >/dev/null
fi

build=$cache/build-$key
log=$build/build.log
# Each step's output goes to the log, shown only when the step fails.
quietly() { "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }; }
cross_env=(CC=${host}-gcc-posix CXX=${host}-g++-posix AR=${host}-ar RANLIB=${host}-ranlib
  WINDRES=${host}-windres CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib")
export PATH="$prefix/bin:$PATH"
if [[ ! -f $prefix/.complete ]]; then
rm -rf "$build" "$prefix"
mkdir -p "$build" "$prefix"
for pv in $versions; do
  dpkg-source --no-check -x "${pv%%=*}_${pv#*=}.dsc" "$build/${pv%%=*}" >/dev/null
done

echo "== libpng for $host" >&2
cd "$build/libpng1.6"
quietly env "${cross_env[@]}" ./configure --host=$host --prefix="$prefix" --disable-shared \
  --enable-static
quietly make -j "$jobs"
quietly make install

echo "== wxWidgets for $host (the first build takes a while)" >&2
mkdir -p "$build/wx-build"
cd "$build/wx-build"
quietly env "${cross_env[@]}" ../wxwidgets3.2/configure --host=$host --prefix="$prefix" \
  "${wx_flags[@]}"
quietly make -j "$jobs"
quietly make install

echo "== GoogleTest for $host" >&2
quietly cmake -S "$build/googletest" -B "$build/gtest-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/packaging/windows/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF \
  -DBUILD_GMOCK=ON
quietly cmake --build "$build/gtest-build" -j "$jobs"
quietly cmake --install "$build/gtest-build"
touch "$prefix/.complete"
fi

# A static library of a source package's objects, with its headers, in the
# prefix: the library's name, then the objects (in the current folder),
# then "--", then the headers.
install_static() {
  local name=$1 objects=() headers=()
  shift
  while [[ $1 != -- ]]; do objects+=("$1"); shift; done
  shift
  headers=("$@")
  rm -f "$prefix/lib/lib$name.a"
  quietly ${host}-ar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
  mkdir -p "$prefix/include"
  cp "${headers[@]}" "$prefix/include/"
}
# A source package's tree, unpacked anew in the build folder; goes there.
unpack() {
  local pv=$1 into=$build/${1%%=*}
  rm -rf "$into"
  mkdir -p "$build"
  dpkg-source --no-check -x "${pv%%=*}_${pv#*=}.dsc" "$into" >/dev/null
  cd "$into"
}

# SQLite: its one-file amalgamation made from the source tree by its own
# build (with tclsh, on this machine), then compiled for Windows.
if [[ ! -f $sqlite_mark ]]; then
echo "== SQLite for $host" >&2
cd "$cache/src"
unpack "$sqlite"
quietly ./configure --disable-tcl
quietly make sqlite3.c
quietly ${host}-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS5 -DSQLITE_DQS=0 \
  -c sqlite3.c -o sqlite3.o
install_static sqlite3 sqlite3.o -- sqlite3.h sqlite3ext.h
touch "$sqlite_mark"
fi

# gumbo: its few C files compiled for Windows as they are.
if [[ ! -f $gumbo_mark ]]; then
echo "== gumbo for $host" >&2
cd "$cache/src"
unpack "$gumbo"
cd src
objects=()
for c in *.c; do
  quietly ${host}-gcc-posix -O2 -std=gnu99 -c "$c" -o "${c%.c}.o"
  objects+=("${c%.c}.o")
done
install_static gumbo "${objects[@]}" -- gumbo.h tag_enum.h
touch "$gumbo_mark"
fi

cd "$cache"
rm -rf "$build"
echo "$prefix"
