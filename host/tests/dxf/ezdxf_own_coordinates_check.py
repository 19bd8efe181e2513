#!/usr/bin/python3
"""Entities kept in their own coordinate system, moved by cadhost, read back by ezdxf.

usage: ezdxf_own_coordinates_check.py CADHOST WORKDIR

ezdxf writes a drawing whose entities are stored mirrored (normal (0, 0, -1),
their own x and z against the world's) near the origin and at survey
coordinates, with an X-mirrored block reference (scale -1, normal +z) beside
them, and circles, arcs, texts and block references with attributes whose
normal lies along no axis (which the host writes as read until they move).
cadhost selects them by windows over where they lie in the world, moves them
by (100, 50) and saves; ezdxf must find every point of every one of them
moved by (100, 50) in the world.

A mirrored angular dimension (kept as read by cadhost) has its text's middle
(11) and its arc's point (16) in its own coordinates, and its block placed at
its 12 (0, 0, 0): its block must be drawn moved once both by a reader that
places the block at 12 (ezdxf's virtual entities) and by one that ignores 12
(the block's own lines).
"""
import os
import subprocess
import sys

import ezdxf
from ezdxf.math import OCS, Vec3

DOWN = (0, 0, -1)
TILTED = (0.36, 0.48, 0.8)
SHIFT = Vec3(100, 50, 0)
ORIGINS = (Vec3(0, 0, 0), Vec3(500000, 3400000, 0))


def own(world, normal=DOWN):
    return OCS(normal).from_wcs(Vec3(world))


def world_points(e):
    """Where ezdxf places the entity's points in the world."""
    ocs = e.ocs()
    kind = e.dxftype()
    if kind in ("CIRCLE", "ARC"):
        return [ocs.to_wcs(e.dxf.center)]
    if kind in ("TEXT", "ATTDEF", "INSERT"):
        points = [ocs.to_wcs(e.dxf.insert)]
        if kind == "INSERT":
            points += [a.ocs().to_wcs(a.dxf.insert) for a in e.attribs]
        return points
    if kind == "LWPOLYLINE":
        return [ocs.to_wcs(Vec3(x, y, e.dxf.elevation)) for x, y in e.get_points("xy")]
    if kind == "POLYLINE":
        # (a 2-D polyline's vertices lie at its elevation, the z of its 10)
        return [ocs.to_wcs(Vec3(v.dxf.location.x, v.dxf.location.y, e.dxf.elevation.z)) for v in e.vertices]
    if kind in ("SOLID", "TRACE"):
        return [ocs.to_wcs(e.dxf.get(f"vtx{k}")) for k in range(4)]
    if kind == "DIMENSION":
        placed = next(iter(e.virtual_entities()))  # the block where group 12 puts it
        own_line = next(iter(e.doc.blocks.get(e.dxf.geometry)))  # the block as it is
        return [e.dxf.defpoint, ocs.to_wcs(e.dxf.text_midpoint), ocs.to_wcs(e.dxf.defpoint5),
                placed.dxf.start, own_line.dxf.start]
    raise AssertionError(f"no points for {kind}")


def drawing(path):
    """The drawing, and the world points each entity's handle should end at."""
    doc = ezdxf.new("R2000")
    mark = doc.blocks.new("MARK")
    mark.add_circle((0, 0), 1)
    msp = doc.modelspace()
    mirrored = {"extrusion": DOWN}
    made = []
    for o in ORIGINS:
        def w(x, y, z=0.0):
            return o + Vec3(x, y, z)
        made.append((msp.add_circle(own(w(10, 10, 5)), 1, dxfattribs=mirrored), [w(10, 10, 5)]))
        made.append((msp.add_arc(own(w(20, 10, 5)), 1, 30, 120, dxfattribs=mirrored), [w(20, 10, 5)]))
        made.append((msp.add_text("12.5", dxfattribs={"insert": own(w(30, 10, 2)), "height": 2, **mirrored}),
                     [w(30, 10, 2)]))
        symbol = msp.add_blockref("MARK", own(w(40, 10)), dxfattribs=mirrored)
        level = symbol.add_attrib("LEVEL", "12.5")
        level.dxf.insert, level.dxf.extrusion, level.dxf.height = own(w(41, 12)), DOWN, 1
        made.append((symbol, [w(40, 10), w(41, 12)]))
        made.append((msp.add_blockref("MARK", w(50, 10), dxfattribs={"xscale": -1}), [w(50, 10)]))
        corners = [w(60, 10, 3), w(65, 10, 3), w(65, 15, 3)]
        made.append((msp.add_lwpolyline([own(p).xy for p in corners],
                                        dxfattribs={"elevation": own(corners[0]).z, **mirrored}), corners))
        made.append((msp.add_polyline2d([own(p) for p in corners],
                                        dxfattribs={"elevation": (0, 0, own(corners[0]).z), **mirrored}), corners))
        quad = [w(70, 10, 1), w(72, 10, 1), w(70, 12, 1), w(72, 12, 1)]
        made.append((msp.add_solid([own(p) for p in quad], dxfattribs=mirrored), quad))
        made.append((msp.add_trace([own(p) + Vec3(0, 4, 0) for p in quad], dxfattribs=mirrored),
                     [p + Vec3(0, 4, 0) for p in quad]))
        made.append((msp.add_attdef("NOTE", own(w(80, 10)), dxfattribs={"height": 1, **mirrored}), [w(80, 10)]))
        tilted = {"extrusion": TILTED}
        made.append((msp.add_circle(own(w(10.1, 40.3, 5.3), TILTED), 1, dxfattribs=tilted), [w(10.1, 40.3, 5.3)]))
        made.append((msp.add_arc(own(w(20.7, 40.1, 5), TILTED), 1, 30, 120, dxfattribs=tilted), [w(20.7, 40.1, 5)]))
        made.append((msp.add_text("12.5", dxfattribs={"insert": own(w(30.3, 40.9, 2), TILTED), "height": 2, **tilted}),
                     [w(30.3, 40.9, 2)]))
        symbol = msp.add_blockref("MARK", own(w(40.1, 40.2), TILTED), dxfattribs=tilted)
        level = symbol.add_attrib("LEVEL", "12.5")
        level.dxf.insert, level.dxf.extrusion, level.dxf.height = own(w(41.1, 42.2), TILTED), TILTED, 1
        made.append((symbol, [w(40.1, 40.2), w(41.1, 42.2)]))
        drawn = doc.blocks.new_anonymous_block(type_char="D")
        # Its block placed at (1, 1) of its own coordinates, (-1, 1) in the world.
        drawn.add_line(w(83, 11), w(89, 17))
        angle = msp.new_entity("DIMENSION", dxfattribs={
            "geometry": drawn.name, "dimstyle": "Standard", "dimtype": 2 | 32, "defpoint": w(88, 10),
            "text_midpoint": own(w(86, 16)), "insert": (1, 1, 0), "defpoint2": w(82, 10), "defpoint3": w(82, 14),
            "defpoint4": w(88, 14), "defpoint5": own(w(85, 19)), "text": "<>", **mirrored})
        made.append((angle, [w(88, 10), w(86, 16), w(85, 19), w(82, 12), w(83, 11)]))
    # Where the file's entities lie for ezdxf before cadhost sees them.
    for e, points in made:
        assert all(a.isclose(b, abs_tol=1e-9) for a, b in zip(world_points(e), points)), (e.dxftype(), points)
    doc.saveas(path)
    return {e.dxf.handle: points for e, points in made}


def main():
    cadhost, work = sys.argv[1:3]
    source = os.path.join(work, "own-coordinates.dxf")
    saved = os.path.join(work, "own-coordinates-moved.dxf")
    expected = drawing(source)
    windows = "".join(f"W\n{o.x - 5},{o.y - 5}\n{o.x + 90},{o.y + 55}\n" for o in ORIGINS)
    script = os.path.join(work, "own-coordinates.scr")
    with open(script, "w") as f:
        f.write(f"ZOOM\nE\nMOVE\n{windows}\n0,0\n{SHIFT.x},{SHIFT.y}\n")
    run = subprocess.run([cadhost, "--open", source, "--script", script, "--save", saved], capture_output=True,
                         text=True, timeout=60)
    if run.returncode != 0:
        sys.exit(f"cadhost exits {run.returncode}: {run.stdout}{run.stderr}")
    if "could not be moved" in run.stdout:
        sys.exit(run.stdout)
    doc = ezdxf.readfile(saved)
    errors = doc.audit().errors
    if errors:
        sys.exit(f"ezdxf audit errors: {[e.message for e in errors]}")
    wrong = []
    for handle, points in expected.items():
        e = doc.entitydb.get(handle)
        found = world_points(e) if e else []
        want = [p + SHIFT for p in points]
        if len(found) != len(want) or not all(a.isclose(b, abs_tol=1e-6) for a, b in zip(found, want)):
            wrong.append(f"{e.dxftype() if e else handle}: {[tuple(p) for p in found]} != {[tuple(p) for p in want]}")
    if wrong:
        sys.exit("entities not where they were moved to:\n  " + "\n  ".join(wrong))
    print(f"ezdxf {ezdxf.__version__}: {len(expected)} entities in their own coordinates moved where they lie")


if __name__ == "__main__":
    main()
