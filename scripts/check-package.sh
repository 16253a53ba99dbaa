#!/usr/bin/env bash
# Builds the Debian packages from a finished build tree (flumex, and
# python3-flumex when the build made the Python module) and checks what they
# hold and what they depend on. Usage: check-package.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "check-package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/flumex_*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || fail "no package flumex was built"

[ "$(dpkg-deb -f "$deb" Package)" = flumex ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
for pkg in libpng16-16 hershey-fonts-data libc6 libstdc++6; do
  [[ "$depends" == *"$pkg"* ]] || fail "Depends lacks $pkg: $depends"
done
# Every shared library the program links comes with a package it depends on.
for soname in $(readelf -d "$build/app/flumex" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  # "soname => path (address)", or for the dynamic loader "path (address)".
  path="$(ldd "$build/app/flumex" | awk -v s="$soname" '$1 == s { print $3 } $1 ~ "/" s "$" { print $1 }')"
  pkg="$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1 || true)"
  [ -n "$pkg" ] || pkg="$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -n 1 | cut -d: -f1 || true)"
  [ -n "$pkg" ] || fail "no Debian package holds $soname ($path)"
  [[ "$depends" == *"$pkg"* ]] || fail "the program links $soname but Depends lacks $pkg: $depends"
done
[[ "$depends" != *libsdl2* ]] || fail "SDL2 must be a recommendation, not a dependency: $depends"
[[ "$recommends" == *libsdl2-2.0-0* ]] || fail "Recommends lacks libsdl2-2.0-0: $recommends"

contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/flumex ./usr/share/man/man1/flumex.1.gz ./usr/share/doc/flumex/README.md \
  ./usr/share/doc/flumex/copyright ./usr/share/doc/flumex/LICENSE \
  ./usr/share/doc/flumex/docs/cards.md ./usr/share/doc/flumex/examples/earthdam.dat; do
  grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
done

# The packaged program runs and names the version the package carries.
dpkg-deb -x "$deb" "$work/root"
got="$("$work/root/usr/bin/flumex" --version)"
[[ "$got" == *"$version"* ]] || fail "flumex --version says '$got', not $version"
zcat "$work/root/usr/share/man/man1/flumex.1.gz" | grep -q "$version" || fail "manual page lacks the version"
zcat "$work/root/usr/share/man/man1/flumex.1.gz" | grep -q "/usr/share/doc/flumex/README.md" ||
  fail "the packaged manual page does not name /usr/share/doc/flumex/README.md"

# The Python module, when the build made one, is a package of its own that
# needs the program's of the same version; the program's package holds none.
if compgen -G "$build/python/flumex.*.so" >/dev/null; then
  [[ "$(dpkg-deb -f "$deb" Suggests)" == *python3-flumex* ]] || fail "flumex does not suggest python3-flumex"
  ! grep -q "dist-packages" <<<"$contents" || fail "the package flumex holds the Python module"
  pydeb="$(ls "$work"/python3-flumex_*.deb 2>/dev/null | head -n 1)"
  [ -n "$pydeb" ] || fail "no package python3-flumex was built"
  [ "$(dpkg-deb -f "$pydeb" Version)" = "$version" ] || fail "python3-flumex's version is not $version"
  [ "$(dpkg-deb -f "$pydeb" Section)" = python ] || fail "python3-flumex's section is not python"
  pydepends="$(dpkg-deb -f "$pydeb" Depends)"
  python_version="$(/usr/bin/python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')"
  for pkg in "flumex (= $version)" "python3 (>= $python_version)" python3-numpy libc6 libstdc++6; do
    [[ "$pydepends" == *"$pkg"* ]] || fail "python3-flumex's Depends lacks $pkg: $pydepends"
  done
  [[ "$pydepends" == *"python3 (<< "* ]] || fail "python3-flumex does not bound the interpreter: $pydepends"
  pycontents="$(dpkg-deb -c "$pydeb")"
  files="$(grep '^-' <<<"$pycontents" | awk '{ print $6 }' | sed 's/flumex\.cpython-.*\.so$/flumex.so/' | sort | tr '\n' ' ')"
  [ "$files" = "./usr/lib/python$python_version/dist-packages/flumex.so ./usr/share/doc/python3-flumex/copyright " ] ||
    fail "python3-flumex holds other than the module and its copyright: $files"
  dpkg-deb -x "$pydeb" "$work/root"
  module="$(cd "$work/root" && ls ./usr/lib/python3*/dist-packages/flumex.*.so 2>/dev/null | head -n 1)"
  [ -n "$module" ] || fail "python3-flumex lacks the Python module"
  # The packaged module imports from where the package puts it and studies
  # the packaged example.
  got="$(cd "$work" && PYTHONPATH="$work/root/$(dirname "$module")" /usr/bin/python3 -c '
import sys, flumex
study = flumex.run(flumex.read_data_set(sys.argv[1]))
print(flumex.__version__, study.breach["regime"])' "$work/root/usr/share/doc/flumex/examples/earthdam.dat")"
  [ "$got" = "$version gradual" ] || fail "the packaged module says '$got', not '$version gradual'"
fi
echo "check-package: $(cd "$work" && ls ./*.deb | xargs -n 1 basename | tr "\n" " ")contents and dependencies as expected"
