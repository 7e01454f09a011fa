#!/usr/bin/env bash
# Peer figure for bench_plotlarge: gmsh (when installed) loads an n x n x n block of
# hexahedra and draws its volume edges into a 1000 x 800 picture on a virtual display;
# the wall time and peak memory of the whole run are printed, once with the drawing and
# once with loading alone.
# Usage: bench/plotpeer.sh [n]   (default 100: 1e6 hexahedra)
set -euo pipefail
n=${1:-100}
command -v gmsh >/dev/null || { echo "gmsh not installed"; exit 0; }
command -v Xvfb >/dev/null || { echo "Xvfb not installed"; exit 0; }
work=$(mktemp -d)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

python3 - "$n" "$work/block.msh" <<'EOF'
import sys
n = int(sys.argv[1]); out = open(sys.argv[2], "w")
p = n + 1
out.write("$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%d\n" % (p ** 3))
num = 1
for k in range(p):
    for j in range(p):
        out.write("".join("%d %d %d %d\n" % (num + i, i, j, k) for i in range(p)))
        num += p
out.write("$EndNodes\n$Elements\n%d\n" % (n ** 3))
g = lambda i, j, k: 1 + i + p * (j + p * k)
e = 1
for k in range(n):
    for j in range(n):
        rows = []
        for i in range(n):
            c = (g(i, j, k), g(i + 1, j, k), g(i + 1, j + 1, k), g(i, j + 1, k),
                 g(i, j, k + 1), g(i + 1, j, k + 1), g(i + 1, j + 1, k + 1), g(i, j + 1, k + 1))
            rows.append("%d 5 2 1 1 %s\n" % (e, " ".join(map(str, c))))
            e += 1
        out.write("".join(rows))
out.write("$EndElements\n")
EOF

cat >"$work/draw.geo" <<EOF
General.GraphicsWidth = 1000;
General.GraphicsHeight = 800;
Mesh.VolumeEdges = 1;
Mesh.SurfaceEdges = 0;
Mesh.SurfaceFaces = 0;
Mesh.VolumeFaces = 0;
Merge "$work/block.msh";
Draw;
Print "$work/block.ppm";
Exit;
EOF
cat >"$work/load.geo" <<EOF
Merge "$work/block.msh";
Exit;
EOF

if [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 dispno <"$fifo" || true
  rm -f "$fifo"
  export DISPLAY=":$dispno"
fi
echo "gmsh $(gmsh --version 2>&1), block of $((n * n * n)) hexahedra"
/usr/bin/time -f "load only:        %e s wall, %M kB peak" gmsh "$work/load.geo" -nopopup >/dev/null
/usr/bin/time -f "load and draw:    %e s wall, %M kB peak" gmsh "$work/draw.geo" >/dev/null
ls -l "$work/block.ppm" | awk '{print "picture bytes: " $5}'
