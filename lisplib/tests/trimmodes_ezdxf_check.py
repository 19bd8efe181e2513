#!/usr/bin/python3
"""An independent reader (ezdxf) makes a drawing of every kind the trimming
meets and checks it after each mode of Cur_TRDWG.

usage: trimmodes_ezdxf_check.py make DRAWING X0 Y0 [mirrored]  (prints the boundary's handle)
       trimmodes_ezdxf_check.py check MODE DRAWING X0 Y0

The drawing: a clockwise square boundary of 100 m on the layer BOUNDARY with
its lower left corner at (X0, Y0), lines, arcs, circles (one touching
the boundary from inside), lightweight, 2-D and 3-D polylines (a closed one
touching the boundary at a vertex), a spline, texts, block references scaled
1.5, 1.5, 1 holding a circle, scaled unevenly holding a circle, and holding a
nested reference, and the kinds the host keeps without understanding (MTEXT,
HATCH, one tilted out of plan, DIMENSION); each entity, those in the blocks too, carries extended
data of the application SURVEY. Lying well inside: spot-height and symbol
blocks with attributes (an attribute definition in the block, a
solid, an ellipse and an MTEXT in the symbol, attributes on the reference)
referenced rotated, scaled alike and unevenly, mirrored, in another plane
and nested, and an arrayed reference (rows and columns); each is named by
its extended data; a turned spot height and a turned, mirrored symbol lie
across the boundary. Modes 2 and 3 are run with a displacement of 1000 m east.
A mirrored boundary is stored as other programs often store it: with the
extrusion (0, 0, -1), its own x running against the world's; the drawing
then also holds arcs, circles, a text, a 2-D polyline and a block reference
stored so, and a block reference mirrored by its x scale.

Checks: ezdxf reads the saved drawing without audit errors; each named
reference is found, by where ezdxf draws it, as often and where the mode
says: once in place (modes 1 and 4), once moved (mode 2), in place and moved
(mode 3), not at all (mode 5), twice in place (modes 6 and 7); mode 1 keeps
nothing outside, mode 5 nothing inside; modes 2 and 3 have the inside moved
(mode 2 leaves nothing inside); in the modes that trim in place each curve
lies on one side; every entity, each piece of a cut curve and each part of a
block reference taken apart, keeps its extended data; every dimension is
drawn with a block of its own that lies where the dimension is, placed at its
group 12 or not.
"""
import sys

import ezdxf
from ezdxf import bbox, path, recover
from ezdxf.math import OCS, Vec3

X0, Y0 = 0.0, 0.0
SIZE = 100.0
SHIFT = 1000.0
TOL = 1e-6
APP = "SURVEY"


def p(x, y, z=0.0):
    return (X0 + x, Y0 + y, z)


def own(q):
    """World point Q in the coordinates of the plane with normal (0, 0, -1)."""
    return (-q[0], q[1], -q[2])


def tag(e):
    e.set_xdata(APP, [(1000, e.dxftype())])
    return e


# The references that lie well inside, by name: block, where (x, y),
# attributes of the reference: rotation, scale factors, extrusion.
NAMED = {
    "SPOT_TURNED": ("SPOT", (15, 35), {"rotation": 30}),
    "SPOT_SCALED": ("SPOT", (25, 35), {"rotation": 110, "xscale": 2, "yscale": 2, "zscale": 2}),
    "SPOT_UNEVEN": ("SPOT", (35, 35), {"rotation": 45, "xscale": 2, "yscale": 1, "zscale": 1}),
    "SPOT_MIRRORED": ("SPOT", (45, 35), {"rotation": 20, "xscale": -1}),
    "SPOT_TILTED": ("SPOT", (55, 35), {"extrusion": (0.3, 0.4, 0.866)}),
    "SYMBOL_TURNED": ("SYMBOL", (15, 70), {"rotation": 60, "xscale": 0.5, "yscale": 0.5, "zscale": 0.5}),
    "SYMBOL_MIRRORED": ("SYMBOL", (60, 75), {"rotation": -30, "yscale": -1}),
    "SYMBOL_UNEVEN": ("SYMBOL", (80, 30), {"xscale": 1.5, "yscale": 0.75}),
    "NEST_TURNED": ("NEST", (70, 40), {"rotation": 75}),
    "GRID_ARRAYED": ("GRID", (20, 88), {"rotation": 15, "column_count": 3, "row_count": 2, "column_spacing": 6,
                                        "row_spacing": 4}),
}


def add_named(msp, name):
    block, (x, y), attribs = NAMED[name]
    attribs = dict(attribs)
    extrusion = attribs.get("extrusion", (0, 0, 1))
    where = OCS(extrusion).from_wcs(p(x, y))
    ref = msp.add_blockref(block, where, dxfattribs=attribs)
    if block in ("SPOT", "SYMBOL"):
        ref.add_auto_attribs({"ELEV": "12.5", "NAME": name})
    ref.set_xdata(APP, [(1000, name)])


def add_attribute_blocks(doc):
    """The blocks with attributes and kept kinds the named references use."""
    # A spot height as such blocks are made: a circle and its ELEV attribute.
    spot = doc.blocks.new("SPOT")
    tag(spot.add_circle((0, 0), 0.5))
    tag(spot.add_attdef("ELEV", (0.8, 0.2), dxfattribs={"height": 1.0}))
    symbol = doc.blocks.new("SYMBOL")
    tag(symbol.add_solid([(-1, -1), (1, -1), (-1, 1), (1, 1)]))
    tag(symbol.add_ellipse((3, 0), major_axis=(1.5, 0.5), ratio=0.5))
    tag(symbol.add_mtext("S", dxfattribs={"insert": (0, 2), "char_height": 0.8}))
    tag(symbol.add_attdef("NAME", (0, -2.5), dxfattribs={"height": 0.8}))
    # Half discs under the ellipse: an arc edge counter-clockwise, one clockwise.
    hatch = symbol.add_hatch()
    upper = hatch.paths.add_edge_path()
    upper.add_line((2, -1), (4, -1))
    upper.add_arc((3, -1), 1, 0, 180)
    lower = hatch.paths.add_edge_path()
    lower.add_line((2, -1.5), (4, -1.5))
    lower.add_arc((3, -1.5), 1, 0, 180, ccw=False)
    tag(hatch)
    nest = doc.blocks.new("NEST")
    tag(nest.add_blockref("SYMBOL", (2, 0), dxfattribs={"rotation": 40}))
    tag(nest.add_line((0, 0), (0, 4)))
    grid = doc.blocks.new("GRID")
    tag(grid.add_solid([(0, 0), (2, 0), (0, 1), (2, 1)]))
    tag(grid.add_attdef("NO", (0, -1), dxfattribs={"height": 0.5}))


def add_mirrored_symbol(msp):
    """A symbol across the right side, turned and mirrored: taken apart, its
    solid, ellipse, MTEXT and hatch are placed as the reference draws them."""
    symbol = msp.add_blockref("SYMBOL", p(100, 45), dxfattribs={"rotation": 30, "xscale": -1})
    for attrib in symbol.add_auto_attribs({"NAME": "EDGE"}).attribs:
        tag(attrib)
    return tag(symbol)


def make(drawing, mirrored):
    doc = ezdxf.new("R2010")
    doc.appids.add(APP)
    msp = doc.modelspace()
    add_attribute_blocks(doc)
    for name in NAMED:
        add_named(msp, name)
    # A spot height across the left side, turned: taken apart, its circle
    # cut, its attribute kept as a text, its attribute definition left in
    # its block.
    across = msp.add_blockref("SPOT", p(0, 60), dxfattribs={"rotation": 30})
    for attrib in across.add_auto_attribs({"ELEV": "7.5"}).attribs:
        tag(attrib)
    tag(across)
    add_mirrored_symbol(msp)
    ring = doc.blocks.new("RING")
    tag(ring.add_circle((0, 0), 4))
    oval = doc.blocks.new("OVAL")
    tag(oval.add_circle((0, 0), 4))
    inner = doc.blocks.new("INNER")
    tag(inner.add_line((0, 0), (10, 0)))
    outer = doc.blocks.new("OUTER")
    tag(outer.add_blockref("INNER", (0, 0)))
    tag(outer.add_line((0, 0), (0, 3)))
    tag(msp.add_line(p(-20, 50), p(50, 50)))
    tag(msp.add_line(p(10, 10), p(20, 20)))
    tag(msp.add_line(p(-50, -50), p(-40, -40)))
    tag(msp.add_arc(p(100, 50), 10, 30, 250))
    tag(msp.add_circle(p(0, 80), 10))
    tag(msp.add_circle(p(50, 90), 10))  # touches the top from inside
    tag(msp.add_lwpolyline([p(-10, 20)[:2], p(30, 25)[:2], p(30, 120)[:2]]))
    tag(msp.add_lwpolyline([p(60, 60)[:2], p(80, 70)[:2], p(100, 60)[:2], p(80, 50)[:2]], close=True))
    tag(msp.add_polyline2d([p(-5, 5), p(40, 5), p(40, -5)]))
    tag(msp.add_polyline3d([p(60, -10, 1), p(60, 10, 2), p(110, 10, 3)]))
    tag(msp.add_open_spline([p(-10, 70), p(20, 75), p(40, 60), p(70, 110)]))
    tag(msp.add_text("IN", dxfattribs={"insert": p(20, 60), "height": 2}))
    tag(msp.add_blockref("RING", p(97, 20), dxfattribs={"xscale": 1.5, "yscale": 1.5, "zscale": 1}))
    tag(msp.add_blockref("OVAL", p(100, 80), dxfattribs={"xscale": 1, "yscale": 2, "zscale": 1}))
    tag(msp.add_blockref("OUTER", p(95, 40)))
    tag(msp.add_mtext("NOTE", dxfattribs={"insert": p(30, 30), "char_height": 2}))
    hatch = msp.add_hatch()
    hatch.paths.add_polyline_path([p(40, 40)[:2], p(45, 40)[:2], p(45, 45)[:2], p(40, 45)[:2]], is_closed=True)
    tag(hatch)
    # A hatch tilted out of plan, inside the square where it lies; placed
    # without its elevation in its own plane it would lie outside.
    tilt = Vec3(0.8, 0, 0.6)
    corner = Vec3(p(70, 20, 100))
    across = tilt.cross(Vec3(0, 1, 0)).normalize(4)
    square = [corner, corner + across, corner + across + Vec3(0, 4, 0), corner + Vec3(0, 4, 0)]
    tilted_ocs = OCS(tilt)
    tilted = msp.add_hatch(dxfattribs={"extrusion": tilt, "elevation": (0, 0, tilted_ocs.from_wcs(corner).z)})
    tilted.paths.add_polyline_path([tilted_ocs.from_wcs(q).xy for q in square], is_closed=True)
    tag(tilted)
    dim = msp.add_linear_dim(base=p(10, 85), p1=p(10, 80), p2=p(30, 80))
    dim.render()
    # Its block placed at (2, 1) by group 12 for the readers that take it:
    # the block's lines lie 2, 1 back from where those readers draw them.
    dim.dimension.dxf.insert = (2, 1, 0)
    for part in doc.blocks.get(dim.dimension.dxf.geometry):
        part.translate(-2, -1, 0)
    tag(dim.dimension)
    if mirrored:
        # Entities stored mirrored too: their points in their own coordinates
        # about the extrusion (0, 0, -1), x and z against the world's; and a
        # block reference mirrored in x by its scale.
        down = {"extrusion": (0, 0, -1)}
        tag(msp.add_arc(own(p(0, 40)), 10, 300, 120, dxfattribs=down))  # crosses the left side
        tag(msp.add_circle(own(p(20, 0)), 6, dxfattribs=down))  # crosses the bottom
        tag(msp.add_circle(own(p(70, 30)), 5, dxfattribs=down))
        tag(msp.add_text("OWN", dxfattribs={"insert": own(p(60, 20)), "height": 2, **down}))
        tag(msp.add_blockref("RING", own(p(15, 40)), dxfattribs=down))
        tag(msp.add_blockref("RING", p(75, 85), dxfattribs={"xscale": -1}))
        tag(msp.add_polyline2d([own(p(80, -10)), own(p(80, 30))], dxfattribs=down))
    corners = [p(0, 0)[:2], p(0, SIZE)[:2], p(SIZE, SIZE)[:2], p(SIZE, 0)[:2]]
    attribs = {"layer": "BOUNDARY"}
    if mirrored:
        corners = [(-x, y) for x, y in corners]
        attribs["extrusion"] = (0, 0, -1)
    boundary = msp.add_lwpolyline(corners, close=True, dxfattribs=attribs)
    doc.saveas(drawing)
    print(boundary.dxf.handle)


def side(x, y, dx=0.0):
    """1 inside, -1 outside, 0 on the square shifted DX east."""
    u, v = x - X0 - dx, y - Y0
    if TOL < u < SIZE - TOL and TOL < v < SIZE - TOL:
        return 1
    if u < -TOL or u > SIZE + TOL or v < -TOL or v > SIZE + TOL:
        return -1
    return 0


CURVES = ("LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "SPLINE")


def sides(e, dx=0.0):
    points = path.make_path(e).flattening(0.01)
    return {side(q.x, q.y, dx) for q in points} - {0}


def where(e, dx=0.0):
    """The sides of an entity that is no curve: its box's corners."""
    if e.dxftype() == "DIMENSION":
        q = e.dxf.defpoint
        return {side(q.x, q.y, dx)} - {0}
    box = bbox.extents([e])
    lo, hi = box.extmin, box.extmax
    return {side(x, y, dx) for x in (lo.x, hi.x) for y in (lo.y, hi.y)} - {0}


def drawn(insert):
    """What a reference draws, as ezdxf draws it: the entities of its block
    (without attribute definitions) at each of its insertions, and its
    attributes."""
    inserts = insert.multi_insert() if insert.mcount > 1 else [insert]
    parts = [v for i in inserts for v in i.virtual_entities() if v.dxftype() != "ATTDEF"]
    return parts + list(insert.attribs)


def named(e):
    if e.dxftype() != "INSERT" or not e.has_xdata(APP):
        return None
    name = e.get_xdata(APP)[0].value
    return name if name in NAMED else None


def check_named(mode, doc):
    """Each named reference is where and as often as the mode says."""
    expected = {1: ["here"], 2: ["moved"], 3: ["here", "moved"], 4: ["here"], 5: [], 6: ["here", "here"],
                7: ["here", "here"]}[mode]
    found = {name: [] for name in NAMED}
    for e in doc.modelspace():
        name = named(e)
        if name is None:
            continue
        box = bbox.extents(drawn(e), fast=True)
        corners = [(x, y) for x in (box.extmin.x, box.extmax.x) for y in (box.extmin.y, box.extmax.y)]
        if all(side(x, y) == 1 for x, y in corners):
            found[name].append("here")
        elif all(side(x, y, SHIFT) == 1 for x, y in corners):
            found[name].append("moved")
        else:
            found[name].append(f"at {box.extmin}, {box.extmax}")
    wrong = {name: places for name, places in found.items() if sorted(places) != expected}
    if wrong:
        sys.exit(f"mode {mode}: references not {expected}: {wrong}")


PLACED = ("SOLID", "ELLIPSE", "MTEXT", "HATCH")


def shape(e):
    """The points that place a solid, an ellipse, an MTEXT or a hatch, in the world."""
    kind = e.dxftype()
    if kind == "SOLID":
        return list(e.wcs_vertices())
    if kind == "ELLIPSE":  # whole: its axes either way
        c, a, b = e.dxf.center, e.dxf.major_axis, e.minor_axis
        return [c, c + a, c - a, c + b, c - b]
    if kind == "HATCH":  # the box of its boundary, arcs and all
        box = bbox.extents([e])
        return [box.extmin, box.extmax]
    return [e.dxf.insert, e.dxf.insert + e.get_text_direction() * e.dxf.char_height]


def check_placed_parts(doc):
    """The solid, ellipse, MTEXT and hatch of the mirrored symbol, taken
    apart in place, lie where ezdxf draws them in the reference."""
    scratch = ezdxf.new("R2010")
    scratch.appids.add(APP)
    add_attribute_blocks(scratch)
    drawn_parts = [v for v in add_mirrored_symbol(scratch.modelspace()).virtual_entities()
                   if v.dxftype() in PLACED]
    pieces = [e for e in doc.modelspace() if e.dxftype() in PLACED]
    for part in drawn_parts:
        want = shape(part)
        if not any(e.dxftype() == part.dxftype() and
                   all(any(a.isclose(b, abs_tol=1e-6) for b in shape(e)) for a in want) for e in pieces):
            sys.exit(f"{part.dxftype()} of the mirrored symbol not where it is drawn: {want}")


def check(mode, drawing):
    doc, auditor = recover.readfile(drawing)
    errors = [e.message for e in auditor.errors + doc.audit().errors]
    if errors:
        sys.exit(f"ezdxf audit errors: {errors}")
    check_named(mode, doc)
    if mode == 4:  # taken apart in place
        check_placed_parts(doc)
    moved_kinds = set()
    for e in doc.modelspace():
        kind = e.dxftype()
        if e.dxf.layer == "BOUNDARY" or named(e):
            continue
        if kind == "ATTDEF":
            sys.exit(f"ATTDEF {e.dxf.handle}: an attribute definition was taken out of its block")
        name = f"{kind} {e.dxf.handle}"
        if kind in CURVES:
            found = sides(e)
            if mode in (1, 2, 4, 5) and len(found) > 1:  # trimmed in place
                sys.exit(f"{name} lies on both sides")
            if mode == 1 and found == {-1}:
                sys.exit(f"{name} lies outside")
            if mode in (2, 5) and found == {1}:
                sys.exit(f"{name} lies inside")
            if sides(e, SHIFT) == {1}:
                moved_kinds.add(kind)
        else:
            found = where(e)
            if mode == 1 and found == {-1}:
                sys.exit(f"{name} lies outside")
            if mode in (2, 5) and found == {1}:
                sys.exit(f"{name} lies inside")
            if 1 in where(e, SHIFT):  # reaches into the moved square
                moved_kinds.add(kind)
        if not e.has_xdata(APP):
            sys.exit(f"{name} has lost its extended data")
    drawn_with = [e.dxf.geometry for e in doc.modelspace() if e.dxftype() == "DIMENSION"]
    if len(set(drawn_with)) != len(drawn_with):
        sys.exit(f"dimensions share their blocks: {drawn_with}")
    for e in doc.modelspace().query("DIMENSION"):
        # The block's lines lie where the dimension is, moved or copied, for
        # a reader that ignores group 12 (the block as it is) and for one
        # that places the block at 12 (ezdxf's virtual entities).
        points = [e.dxf.defpoint, e.dxf.defpoint2, e.dxf.defpoint3]
        lo = (min(q.x for q in points) - 10, min(q.y for q in points) - 10)
        hi = (max(q.x for q in points) + 10, max(q.y for q in points) + 10)
        for drawn, box in (("its block", bbox.extents(doc.blocks.get(e.dxf.geometry))),
                           ("its block placed at 12", bbox.extents(e.virtual_entities()))):
            if not (lo[0] <= box.extmin.x and lo[1] <= box.extmin.y and box.extmax.x <= hi[0] and box.extmax.y <= hi[1]):
                sys.exit(f"DIMENSION {e.dxf.handle}: {drawn} {e.dxf.geometry} lies at {box.extmin}, {box.extmax}")
    if mode in (2, 3):
        expected = {"LINE", "TEXT", "MTEXT", "HATCH", "DIMENSION", "LWPOLYLINE", "CIRCLE", "INSERT"}
        if not expected <= moved_kinds:
            sys.exit(f"not moved: {sorted(expected - moved_kinds)}")
    print("moved:", " ".join(sorted(moved_kinds)))


if sys.argv[1] == "make":
    X0, Y0 = map(float, sys.argv[3:5])
    make(sys.argv[2], sys.argv[5:6] == ["mirrored"])
else:
    X0, Y0 = map(float, sys.argv[4:6])
    check(int(sys.argv[2]), sys.argv[3])
