#!/usr/bin/env bash
# CheckPopplerSymbols.sh <build folder> <libpoppler.so>
# Fails when a shared library of ours exports a symbol that Poppler's library defines too. The
# loader binds calls between shared libraries by name, so Poppler (the user guide's PDF reader)
# would call our function instead of its own: a class of ours named like one of Poppler's (Page,
# Object, Dict, ...) must keep such symbols hidden. The standard library's instantiations, the
# same everywhere, do not count.
set -euo pipefail
build=$1
poppler=$2
exported() {
  nm -D -C --defined-only "$1" | sed -E 's/^[0-9a-f]+ [A-Za-z] //' \
    | grep -Ev '^((typeinfo( name)?|vtable|VTT|guard variable|construction vtable) for )?([A-Za-z_][A-Za-z0-9_ *&]* )?(std|__gnu_cxx)::|^(__bss_start|_edata|_end|_init|_fini)$' \
    | LC_ALL=C sort -u || true
}
theirs=$(mktemp)
trap 'rm -f "$theirs"' EXIT
exported "$poppler" >"$theirs"
[ -s "$theirs" ] || { echo "no symbols read from $poppler"; exit 1; }
status=0
count=0
while IFS= read -r lib; do
  count=$((count + 1))
  clash=$(exported "$lib" | LC_ALL=C comm -12 - "$theirs")
  if [ -n "$clash" ]; then
    echo "${lib#"$build"/} exports what Poppler defines too:"
    echo "$clash" | sed 's/^/  /'
    status=1
  fi
done < <(find "$build" -name '*.so' -not -path '*/CMakeFiles/*' | sort)
echo "$count libraries checked against $poppler"
exit $status
