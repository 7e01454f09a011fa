#!/bin/sh
# Compiler launcher of the layered libraries (lib/cpprout, lib/platform):
#   sh includetree.sh [launcher...] <compiler> <arguments with -o object>
# runs the compile with -H and keeps the include tree that the compiler prints (one line per
# header it opens, its nesting depth in dots) beside the object as <object>.includes, where
# cmake/checklayers.py reads it. Whatever else the compiler says goes to standard error as
# before; the list of headers without include guards that GCC appends to the tree is dropped.
# A compile cache replays the tree with the rest of the output.
obj=
prev=
for a in "$@"; do
  [ "$prev" = "-o" ] && obj=$a
  prev=$a
done
[ -n "$obj" ] || exec "$@"

tmp="$obj.includes.$$"
"$@" -H 2>"$tmp.err"
status=$?
awk -v tree="$tmp" '
  /^\.+ / { print > tree; next }
  /^Multiple include guards may be useful for:$/ { guards = 1; next }
  guards && /^\// && !/: / { next }
  { print > "/dev/stderr" }
  END { printf "" >> tree }' "$tmp.err"
rm -f "$tmp.err"
if [ "$status" -eq 0 ]; then
  mv -f "$tmp" "$obj.includes"
else
  rm -f "$tmp" "$obj.includes"
fi
exit "$status"
