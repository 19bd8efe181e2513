#!/usr/bin/python3
"""An independent reader checks the sample sheet trimmed by a triangle in mode
1 (keep inside) and mode 5 (keep outside).

usage: trimsheet_ezdxf_check.py ORIGINAL INSIDE OUTSIDE HANDLE X1 Y1 X2 Y2 X3 Y3

ezdxf reads both results without audit errors; every curve of INSIDE (the
boundary HANDLE aside) lies inside the triangle or on it, every curve of
OUTSIDE outside it or on it; and the curves of INSIDE and OUTSIDE together are
as long as those of ORIGINAL: nothing is lost or doubled where they were cut.
"""
import sys

from ezdxf import path, recover

CURVES = ("LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "SPLINE")
TOL = 1e-4  # metres: the flattening below stays well within it
FLAT = 1e-5


def read(file):
    doc, auditor = recover.readfile(file)
    errors = [e.message for e in auditor.errors + doc.audit().errors]
    if errors:
        sys.exit(f"{file}: ezdxf audit errors: {errors}")
    return doc


def curves(doc, boundary):
    return [e for e in doc.modelspace() if e.dxftype() in CURVES and e.dxf.handle != boundary]


def points(e):
    return list(path.make_path(e).flattening(FLAT))


def length(e):
    p = points(e)
    return sum(a.distance(b) for a, b in zip(p, p[1:]))


def side(pt, ring):
    """1 inside, -1 outside, 0 within TOL of the triangle's edges."""
    inside = True
    for a, b in zip(ring, ring[1:] + ring[:1]):
        ex, ey = b[0] - a[0], b[1] - a[1]
        cross = ex * (pt.y - a[1]) - ey * (pt.x - a[0])
        t = ((pt.x - a[0]) * ex + (pt.y - a[1]) * ey) / (ex * ex + ey * ey)
        t = min(1.0, max(0.0, t))
        dx, dy = pt.x - (a[0] + t * ex), pt.y - (a[1] + t * ey)
        if dx * dx + dy * dy <= TOL * TOL:
            return 0
        inside = inside and cross < 0  # the triangle runs clockwise
    return 1 if inside else -1


def main():
    original, inside, outside, handle = sys.argv[1:5]
    c = list(map(float, sys.argv[5:11]))
    ring = [(c[0], c[1]), (c[2], c[3]), (c[4], c[5])]
    total = sum(length(e) for e in curves(read(original), handle))
    kept = 0.0
    for file, wrong in ((inside, -1), (outside, 1)):
        for e in curves(read(file), handle):
            for pt in points(e):
                if side(pt, ring) == wrong:
                    sys.exit(f"{file}: {e.dxftype()} {e.dxf.handle} reaches ({pt.x:.4f}, {pt.y:.4f}) on the wrong side")
            kept += length(e)
    if abs(kept - total) > 1e-6 * total:
        sys.exit(f"length {total:.6f} before, {kept:.6f} in the two halves")
    print(f"length {total:.4f} in both")


main()
