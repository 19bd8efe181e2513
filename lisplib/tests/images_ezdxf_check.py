#!/usr/bin/python3
"""An independent DXF reader (ezdxf) reads the images the function library inserted.

usage: images_ezdxf_check.py CADHOST AMBREL SAMPLES WORKDIR

Runs samples/images.scr on samples/site.dxf and saves the drawing; ezdxf must
read it with no audit errors and find three images at the origin, one unit
wide and as high as their pictures' proportions, each linked to its
definition (by file: two of one name from two folders stay apart) and to its
definition reactor. The saved drawing is then opened again and the first
picture inserted once more: the definition read back from the file is shared.
Last the image inserted then is erased: its definition reactor goes with it.
"""
import os
import subprocess
import sys

from ezdxf import recover


def run_cadhost(cadhost, ambrel, drawing, script, saved):
    run = subprocess.run([cadhost, "--open", drawing, "--load", ambrel, "--script", script, "--save", saved],
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"cadhost failed: {run.stdout}{run.stderr}")
    doc, auditor = recover.readfile(saved)
    errors = [e.message for e in auditor.errors + doc.audit().errors]
    if errors:
        sys.exit(f"{saved}: ezdxf audit errors: {errors}")
    return doc


def main():
    cadhost, ambrel, samples, workdir = sys.argv[1:5]
    folder = os.path.realpath(os.path.join(samples, "images"))
    saved = os.path.join(workdir, "images-out.dxf")
    run_cadhost(cadhost, ambrel, os.path.join(samples, "site.dxf"), os.path.join(samples, "images.scr"), saved)
    again = os.path.join(workdir, "images-again.scr")
    with open(again, "w") as script:
        script.write(f'(Ent_InsertRasterImage "{os.path.join(folder, "survey.png")}")\n')
    resaved = os.path.join(workdir, "images-again.dxf")
    doc = run_cadhost(cadhost, ambrel, saved, again, resaved)
    expected = [(os.path.join(folder, "survey.png"), (40, 20)), (os.path.join(folder, "old", "survey.png"), (10, 30)),
                (os.path.join(folder, "survey.png"), (40, 20)), (os.path.join(folder, "survey.png"), (40, 20))]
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
    if not images[0].dxf.image_def_handle == images[2].dxf.image_def_handle == images[3].dxf.image_def_handle:
        sys.exit("the same file got two definitions")
    names = sorted(name for name, _ in doc.rootdict.get("ACAD_IMAGE_DICT").items())
    if names != ["survey", "survey_2"]:
        sys.exit(f"image dictionary {names}")
    erase = os.path.join(workdir, "images-erase.scr")
    with open(erase, "w") as script:
        script.write(f"ERASE\n{images[3].dxf.handle}\n\n")
    erased = os.path.join(workdir, "images-erased.dxf")
    run_cadhost(cadhost, ambrel, resaved, erase, erased)
    with open(erased, encoding="utf-8") as saved_text:
        reactors = saved_text.read().count("\nIMAGEDEF_REACTOR\n")
    if reactors != 3:
        sys.exit(f"{reactors} image definition reactors for 3 images after one was erased")
    print("ezdxf finds the images, their definitions and reactors, also after a second run and an erasure")


if __name__ == "__main__":
    main()
