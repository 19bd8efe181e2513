#!/usr/bin/python3
"""An independent DXF reader (ezdxf) reads and audits drawings the host wrote.

usage: ezdxf_check.py CADHOST SAMPLE WORKDIR

Opens SAMPLE with cadhost and saves it again; ezdxf must read both files with
no audit errors and find in the saved one the sample's entities (kinds,
counts, handles), its groups with their descriptions and members, its
layers and header values.
"""
import collections
import os
import subprocess
import sys

import ezdxf
from ezdxf import recover


def load(path):
    # recover.readfile decodes the \U+XXXX escapes of R2000 text.
    doc, auditor = recover.readfile(path)
    audit = doc.audit()
    errors = [e.message for e in auditor.errors + audit.errors]
    if errors:
        sys.exit(f"{path}: ezdxf audit errors: {errors}")
    return doc


def summary(doc):
    msp = doc.modelspace()
    return {
        "entities": {e.dxf.handle: e.dxftype() for e in msp},
        "groups": {name: (g.dxf.description, sorted(e.dxf.handle for e in g)) for name, g in doc.groups},
        "layers": sorted(layer.dxf.name for layer in doc.layers),
        "header": {v: doc.header[v] for v in ("$USERR4", "$TEXTSIZE", "$CLAYER", "$LUNITS", "$LUPREC")},
    }


def main():
    cadhost, sample, work = sys.argv[1:4]
    saved = os.path.join(work, "site-saved.dxf")
    subprocess.run([cadhost, "--open", sample, "--save", saved], check=True, stdout=subprocess.DEVNULL)
    original, again = summary(load(sample)), summary(load(saved))
    if original != again:
        sys.exit(f"the saved drawing differs: {original} != {again}")

    counts = collections.Counter(again["entities"].values())
    expected = {"LWPOLYLINE", "POLYLINE", "SPLINE", "CIRCLE", "TEXT", "LINE"}
    if set(counts) != expected or counts["CIRCLE"] < 10 or counts["LINE"] != 4:
        sys.exit(f"unexpected entities: {counts}")
    if counts["TEXT"] != counts["CIRCLE"] + 1:  # a label per spot height and the title
        sys.exit(f"spot heights and labels do not match: {counts}")
    description, members = again["groups"]["STATIONS"]
    if description != "导线" or len(members) != 4 or any(again["entities"][h] != "LINE" for h in members):
        sys.exit(f"the station group is wrong: {again['groups']}")
    for layer in ("TERRAIN", "ZH", "图廓注记"):
        if layer not in again["layers"]:
            sys.exit(f"layer {layer} is missing: {again['layers']}")
    if again["header"]["$USERR4"] != 1.0 or again["header"]["$CLAYER"] != "TERRAIN":
        sys.exit(f"header values are wrong: {again['header']}")
    print(f"ezdxf {ezdxf.__version__}: {sum(counts.values())} entities, {len(again['groups'])} group, no audit errors")


if __name__ == "__main__":
    main()
