#!/usr/bin/python3
"""An independent reader checks a drawing trimmed to a rectangle.

usage: trimfunction_ezdxf_check.py DRAWING XMIN YMIN XMAX YMAX

ezdxf must read DRAWING with no audit errors; every curve of model space
(the boundary too) must lie within the rectangle, every other entity must
reach into it, and some lightweight polylines must end on its edges (the
contours cut there). Prints the counts by kind.
"""
import collections
import sys

from ezdxf import bbox, recover

TOL = 1e-6


def main():
    path = sys.argv[1]
    xmin, ymin, xmax, ymax = map(float, sys.argv[2:6])
    doc, auditor = recover.readfile(path)
    audit = doc.audit()
    errors = [e.message for e in auditor.errors + audit.errors]
    if errors:
        sys.exit(f"{path}: ezdxf audit errors: {errors}")
    kinds = collections.Counter()
    cut = 0
    for e in doc.modelspace():
        kind = e.dxftype()
        kinds[kind] += 1
        if kind == "SPLINE":  # the curve itself: its control points may reach further
            box = bbox.BoundingBox(e.construction_tool().flattening(1e-4))
        else:
            box = bbox.extents([e])
        if not box.has_data:
            sys.exit(f"{kind} {e.dxf.handle} has no extents")
        lo, hi = box.extmin, box.extmax
        if kind in ("LINE", "ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "SPLINE"):
            if lo.x < xmin - TOL or lo.y < ymin - TOL or hi.x > xmax + TOL or hi.y > ymax + TOL:
                sys.exit(f"{kind} {e.dxf.handle} reaches outside: {lo} {hi}")
        elif hi.x < xmin or hi.y < ymin or lo.x > xmax or lo.y > ymax:
            sys.exit(f"{kind} {e.dxf.handle} lies outside: {lo} {hi}")
        if kind == "LWPOLYLINE" and not e.closed:
            for x, y in (e[0][:2], e[-1][:2]):
                if min(abs(x - xmin), abs(x - xmax), abs(y - ymin), abs(y - ymax)) < TOL:
                    cut += 1
    if cut == 0:
        sys.exit("no contour ends on the boundary")
    print(" ".join(f"{k}={n}" for k, n in sorted(kinds.items())), f"cut_ends={cut}")


main()
