#!/usr/bin/python3
"""An independent DXF reader (ezdxf) reads the images the function library inserted.

usage: images_ezdxf_check.py CADHOST AMBREL SAMPLES WORKDIR

Runs samples/images.scr on samples/site.dxf and saves the drawing; ezdxf must
read it with no audit errors and find three images at the origin, one unit
wide and as high as their pictures' proportions, each linked to its
definition (by file: two of one name from two folders stay apart) and to its
definition reactor.
"""
import os
import subprocess
import sys

from ezdxf import recover


def main():
    cadhost, ambrel, samples, workdir = sys.argv[1:5]
    saved = os.path.join(workdir, "images-out.dxf")
    run = subprocess.run([cadhost, "--open", os.path.join(samples, "site.dxf"), "--load", ambrel, "--script",
                          os.path.join(samples, "images.scr"), "--save", saved], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"cadhost failed: {run.stdout}{run.stderr}")
    doc, auditor = recover.readfile(saved)
    errors = [e.message for e in auditor.errors + doc.audit().errors]
    if errors:
        sys.exit(f"ezdxf audit errors: {errors}")
    folder = os.path.realpath(os.path.join(samples, "images"))
    expected = [(os.path.join(folder, "survey.png"), (40, 20)), (os.path.join(folder, "old", "survey.png"), (10, 30)),
                (os.path.join(folder, "survey.png"), (40, 20))]
    images = list(doc.modelspace().query("IMAGE"))
    if len(images) != len(expected):
        sys.exit(f"{len(images)} images, expected {len(expected)}")
    for image, (path, (w, h)) in zip(images, expected):
        definition = image.image_def
        if definition is None or definition.dxf.filename != path:
            sys.exit(f"image {image.dxf.handle}: definition {definition and definition.dxf.filename}, expected {path}")
        if tuple(definition.dxf.image_size)[:2] != (w, h) or tuple(image.dxf.image_size)[:2] != (w, h):
            sys.exit(f"image {image.dxf.handle}: size {image.dxf.image_size}, expected {w} x {h}")
        width = image.dxf.u_pixel * w
        height = image.dxf.v_pixel * h
        if tuple(image.dxf.insert) != (0, 0, 0) or (width - (1, 0, 0)).magnitude > 1e-9 or \
                (height - (0, h / w, 0)).magnitude > 1e-9:
            sys.exit(f"image {image.dxf.handle}: at {image.dxf.insert}, {width} by {height}")
        reactor = doc.entitydb.get(image.dxf.image_def_reactor_handle)
        if reactor is None or reactor.dxftype() != "IMAGEDEF_REACTOR" or reactor.dxf.image_handle != image.dxf.handle:
            sys.exit(f"image {image.dxf.handle}: no reactor pointing back at it")
    if images[0].dxf.image_def_handle != images[2].dxf.image_def_handle:
        sys.exit("the same file got two definitions")
    names = sorted(name for name, _ in doc.rootdict.get("ACAD_IMAGE_DICT").items())
    if names != ["survey", "survey_2"]:
        sys.exit(f"image dictionary {names}")
    print("ezdxf finds the three images, their definitions and reactors")


if __name__ == "__main__":
    main()
