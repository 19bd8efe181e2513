#!/usr/bin/python3
"""Fit-point splines: cadhost's curve and the one ezdxf makes of the saved fit data agree.

usage: splines_ezdxf_check.py CADHOST AMBREL DRAWING WORKDIR

DRAWING holds splines given by fit points only (open and closed, with end
tangents and without, near the origin and at 500000, 3400000, their
parameters by the chord, its square root or evenly). cadhost opens it, turns
each spline into a lightweight polyline with Cur_SPlineToLW (its vertices
lie on the host's curve) and saves it. ezdxf reads the saved drawing: every
spline holds its fit data only, as in DRAWING, and every vertex of its
polyline lies within 1e-6 of the curve ezdxf constructs from the fit data
(fit_points_to_cad_cv, the construction CAD programs use; for the other
spacings its interpolation with the same end tangents). A second save of the
saved drawing is byte-identical.
"""
import os
import subprocess
import sys

import ezdxf
from ezdxf import recover
from ezdxf.math import Vec3, estimate_end_tangent_magnitude, estimate_tangents, fit_points_to_cad_cv, \
    global_bspline_interpolation


def cadhost(binary, args):
    run = subprocess.run([binary] + args, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        sys.exit(f"cadhost failed: {run.stdout}{run.stderr}")
    return run.stdout


def curve_of(spline):
    """The curve ezdxf makes of a spline's fit data."""
    points = Vec3.list(spline.fit_points)
    tangents = [spline.dxf.start_tangent, spline.dxf.end_tangent] if spline.dxf.hasattr("start_tangent") else None
    spacing = spline.dxf.flags & (64 | 128)
    if not spacing:
        return fit_points_to_cad_cv(points, tangents=tangents)
    length, _ = estimate_end_tangent_magnitude(points, method="chord")
    t = Vec3.list(tangents) if tangents else estimate_tangents(points, method="5-p", normalize=False)
    return global_bspline_interpolation(points, 3, tangents=(t[0].normalize(length), t[-1].normalize(length)),
                                        method="centripetal" if spacing == 64 else "uniform")


def distance_to(curve, point, samples):
    """The distance from POINT to CURVE: the nearest of SAMPLES (parameter, point), refined by Newton's method."""
    t = min(samples, key=lambda s: s[1].distance(point))[0]
    for _ in range(50):
        c, d1, d2 = curve.derivative(t, 2)
        step = d1.dot(c - point) / (d2.dot(c - point) + d1.dot(d1))
        t = min(max(t - step, 0.0), curve.max_t)
        if abs(step) < 1e-15:
            break
    return curve.point(t).distance(point)


def main():
    binary, ambrel, drawing, work = sys.argv[1:5]
    original = {e.dxf.handle: e for e in recover.readfile(drawing)[0].modelspace()}
    script = os.path.join(work, "splines.scr")
    with open(script, "w") as f:
        for handle in original:
            f.write(f'(Cur_SPlineToLW (handent "{handle}") 1e-4)\n')
    saved, again = os.path.join(work, "splines-out.dxf"), os.path.join(work, "splines-again.dxf")
    cadhost(binary, ["--open", drawing, "--load", ambrel, "--script", script, "--save", saved])
    cadhost(binary, ["--open", saved, "--save", again])
    with open(saved, "rb") as a, open(again, "rb") as b:
        if a.read() != b.read():
            sys.exit("a second save differs from the first")
    doc, auditor = recover.readfile(saved)
    errors = [e.message for e in auditor.errors + doc.audit().errors]
    if errors:
        sys.exit(f"ezdxf audit errors: {errors}")
    splines = list(doc.modelspace().query("SPLINE"))
    polylines = list(doc.modelspace().query("LWPOLYLINE"))
    if len(splines) != len(original) or len(polylines) != len(original):
        sys.exit(f"{len(splines)} splines and {len(polylines)} polylines, expected {len(original)} of each")
    failures = []
    for spline, polyline in zip(splines, polylines):
        source = original[spline.dxf.handle]
        if (spline.control_point_count(), spline.knot_count()) != (0, 0):
            failures.append(f"{spline.dxf.handle}: saved with control points or knots")
        if list(spline.fit_points) != list(source.fit_points) or spline.dxf.flags != source.dxf.flags:
            failures.append(f"{spline.dxf.handle}: fit data or flags not as read")
        curve = curve_of(spline)
        samples = [(curve.max_t * i / 2000, curve.point(curve.max_t * i / 2000)) for i in range(2001)]
        z = polyline.dxf.elevation
        vertices = [Vec3(x, y, z) for x, y in polyline.get_points("xy")]
        worst = max(distance_to(curve, v, samples) for v in vertices)
        if len(vertices) < 20 or worst > 1e-6:
            failures.append(f"{spline.dxf.handle}: {len(vertices)} vertices, the farthest {worst} off ezdxf's curve")
    if failures:
        sys.exit("\n".join(failures))
    print(f"ezdxf {ezdxf.__version__}: {len(splines)} fit-point splines are the curves ezdxf makes of them")


if __name__ == "__main__":
    main()
