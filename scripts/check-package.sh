#!/usr/bin/env bash
# Builds the Debian package from a finished build tree and checks what it
# holds and what it depends on. Usage: check-package.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "check-package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || fail "no package was built"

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

# The Python module, when the build made one, is packaged and imports from
# where the package puts it.
if compgen -G "$build/python/flumex.*.so" >/dev/null; then
  module="$(cd "$work/root" && ls ./usr/lib/python3*/dist-packages/flumex.*.so 2>/dev/null | head -n 1)"
  [ -n "$module" ] || fail "package lacks the Python module"
  [[ "$recommends" == *python3-numpy* ]] || fail "Recommends lacks python3-numpy: $recommends"
  got="$(PYTHONPATH="$work/root/$(dirname "$module")" /usr/bin/python3 -c 'import flumex; print(flumex.__version__)')"
  [ "$got" = "$version" ] || fail "the packaged module says '$got', not $version"
fi
echo "check-package: $(basename "$deb"): contents and dependencies as expected"
