# Writes the DXF fixtures of the reader tests with ezdxf, an independent DXF writer
# (python3-ezdxf; it is not needed to build or test, only to write these files again):
#   python3 makedxf.py
import ezdxf


def layers(doc):
    doc.layers.add("Walls", color=3)
    doc.layers.add("Floor", color=7)
    off = doc.layers.add("Off", color=5)
    off.off()  # written as colour -5


# Simple entities in an R12 file.
doc = ezdxf.new("R12")
layers(doc)
msp = doc.modelspace()
msp.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"layer": "Walls"})
msp.add_line((0, 5, 0), (10, 5, 0), dxfattribs={"layer": "Walls", "color": 3, "thickness": 2.5})
msp.add_point((1, 2, 3), dxfattribs={"layer": "Floor"})
msp.add_circle((5, 5, 0), radius=2, dxfattribs={"layer": "Floor", "extrusion": (0, 0, -1)})
msp.add_arc((0, 0, 0), radius=1, start_angle=0, end_angle=90, dxfattribs={"layer": "Floor", "color": 7})
msp.add_arc((20, 0, 0), radius=2, start_angle=0, end_angle=2, dxfattribs={"layer": "Floor"})
msp.add_arc((30, 0, 0), radius=1, start_angle=270, end_angle=90)
msp.add_solid([(0, 10), (4, 10), (0, 14), (4, 14)], dxfattribs={"layer": "Walls"})
msp.add_trace([(10, 10), (14, 10), (10, 12), (14, 12)], dxfattribs={"layer": "Walls"})
msp.add_3dface([(0, 20, 0), (5, 20, 0), (5, 25, 1), (5, 25, 1)], dxfattribs={"layer": "Floor"})
msp.add_3dface([(10, 20, 0), (15, 20, 0), (15, 25, 0), (10, 25, 0)], dxfattribs={"layer": "Floor"})
msp.add_text("not read", dxfattribs={"layer": "Floor"})
doc.saveas("entities.dxf")

# Polylines and meshes: R12 polylines, polyface and polygon meshes.
doc = ezdxf.new("R12")
layers(doc)
msp = doc.modelspace()
msp.add_polyline2d([(0, 0), (4, 0), (4, 3), (0, 3)], close=True, dxfattribs={"layer": "Walls"})
nine = [(0, 0), (1, 0), (2, 0), (2, 1), (2, 2), (1, 2), (0, 2), (0, 1)]
msp.add_polyline2d([(x + 10, y) for x, y in nine], close=True, dxfattribs={"layer": "Walls"})
msp.add_polyline2d([(0, 10), (1, 11), (2, 10)], dxfattribs={"layer": "Floor"})
msp.add_polyline3d([(0, 20, 0), (3, 20, 1), (3, 23, 2), (0, 23, 1), (0, 20, 0)], dxfattribs={"layer": "Floor"})
pf = msp.add_polyface(dxfattribs={"layer": "Walls"})
pf.append_faces([[(0, 30, 0), (1, 30, 0), (1, 31, 0), (0, 31, 0)], [(1, 30, 0), (2, 30, 0), (2, 31, 0), (1, 31, 0)]])
faces = [v for v in pf.vertices if v.dxf.flags == 128]
faces[0].dxf.vtx2 = -faces[0].dxf.vtx2  # an invisible edge
mesh = msp.add_polymesh((3, 4), dxfattribs={"layer": "Floor"})
for i in range(3):
    for j in range(4):
        mesh.set_mesh_vertex((i, j), (j, 40 + i, 0.1 * i * j))
doc.saveas("polylines.dxf")

# Lightweight polylines with thickness and extrusion, and a bulge (R2000).
doc = ezdxf.new("R2000")
layers(doc)
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (2, 0), (1, 2)], close=True, dxfattribs={"layer": "Walls", "thickness": 5})
msp.add_lwpolyline([(0, 0), (3, 0), (3, 1), (0, 1)], close=True,
                   dxfattribs={"layer": "Floor", "extrusion": (0, 0, -1), "elevation": 2})
doc.saveas("lwpolylines.dxf")

doc = ezdxf.new("R12")
msp = doc.modelspace()
doc.layers.add("Walls", color=3)
msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "Walls"})
msp.add_polyline2d([(0, 0, 0), (4, 0, 0.5), (4, 3, 0), (0, 3, 0)], format="xyb", close=True,
                   dxfattribs={"layer": "Walls"})
msp.add_line((5, 5), (6, 6), dxfattribs={"layer": "Walls"})
doc.saveas("bulge.dxf")
