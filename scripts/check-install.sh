#!/usr/bin/env bash
# Installs a finished build tree into a scratch root and checks what a user
# then reads: the manual page names the documentation folder under the
# configured prefix, the README's and the documents' links lead to files that
# were installed, and the licence and copyright file are there.
#   check-install.sh BUILD_DIR PREFIX DOCDIR
set -euo pipefail
build="$1"
prefix="$2"
docdir="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "check-install: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
root="$work/root"
doc="$root$docdir"
manual="$root$prefix/share/man/man1/flumex.1.gz"
[ -f "$manual" ] || fail "no manual page at $prefix/share/man/man1/flumex.1.gz"
page="$(zcat "$manual")"
grep -q "$docdir/README.md" <<<"$page" || fail "the manual page does not name $docdir/README.md"
grep -q "$docdir/docs/cards.md" <<<"$page" || fail "the manual page does not name $docdir/docs/cards.md"
others="$(grep -o '/[a-z/]*share/doc/flumex' <<<"$page" | grep -vx "$docdir" || true)"
[ -z "$others" ] || fail "the manual page names another documentation folder: $others"

for f in README.md LICENSE copyright docs/cards.md examples/earthdam.dat; do
  [ -f "$doc/$f" ] || fail "$docdir/$f was not installed"
done
grep -q "Apache License" "$doc/LICENSE" || fail "LICENSE is not the Apache License"

# Every relative link of the README and of the documents leads to an
# installed file.
checked=0
for md in "$doc/README.md" "$doc"/docs/*.md; do
  while IFS= read -r target; do
    target="${target%%#*}"
    [ -n "$target" ] || continue
    [ -e "$(dirname "$md")/$target" ] ||
      fail "${md#"$doc"/} links to $target, which was not installed"
    checked=$((checked + 1))
  done < <(grep -o '](\([^)]*\))' "$md" | sed 's/^](\(.*\))$/\1/' | grep -v '^[a-z]*://' || true)
done
((checked > 0)) || fail "no link of the README was checked"
echo "check-install: manual page names $docdir; $checked links lead to installed files"
