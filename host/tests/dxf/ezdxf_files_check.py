#!/usr/bin/python3
"""Drawings as other programs and DXF libraries write them, through cadhost.

usage: ezdxf_files_check.py CADHOST FILES WORKDIR

Each file of the table below (one per kind of file that was once refused or
saved damaged, and drawings of each version and code page) is opened and
saved by cadhost; the transcript says what the
table expects; ezdxf, an independent reader, reads the saved file with no
audit errors and finds in it what the original holds; a second save of the
saved file is byte-identical to the first.
"""
import math
import os
import subprocess
import sys

import ezdxf
from ezdxf import recover

ATTRIBS = ("insert", "align_point", "start", "end", "center", "radius", "start_angle", "end_angle", "height",
           "width", "rotation", "oblique", "text", "halign", "valign", "default_start_width", "default_end_width")


UNDECODED = "Fixed unicode decoding error"


def undecoded_lines(path):
    """How many lines of PATH hold bytes that are no text in its encoding, as ezdxf reports them (none in a file
    ezdxf cannot read)."""
    try:
        return sum(e.message.startswith(UNDECODED) for e in recover.readfile(path)[1].errors)
    except ezdxf.DXFError:
        return 0


def load(path, undecoded=0):
    """The drawing at PATH, which ezdxf reads without audit errors but for UNDECODED lines of bytes that are no
    text in its encoding (those of the original, kept as read)."""
    doc, auditor = recover.readfile(path)
    audit = doc.audit()
    errors = [e.message for e in auditor.errors + audit.errors]
    if sum(e.startswith(UNDECODED) for e in errors) == undecoded:
        errors = [e for e in errors if not e.startswith(UNDECODED)]
    if errors:
        raise AssertionError(f"ezdxf audit errors: {errors}")
    return doc


def summary(doc):
    """Every entity of model space and of the blocks, with what ezdxf reads of it."""
    def entity(e):
        values = {a: e.dxf.get(a, e.dxf.get_default(a)) for a in ATTRIBS if e.dxf.is_supported(a)}
        if e.dxftype() == "POLYLINE":
            pl = e.dxf
            values["vertices"] = [(tuple(v.dxf.location), v.dxf.get("start_width", pl.default_start_width),
                                   v.dxf.get("end_width", pl.default_end_width), v.dxf.get("tangent"))
                                  for v in e.vertices]
        return (e.dxftype(), e.dxf.layer, values)
    # (ezdxf makes blocks of its own for the arrows of dimension styles: "_ARCHTICK"...)
    blocks = {b.name: [entity(e) for e in b] for b in doc.blocks if not b.name.startswith(("*", "_"))}
    return [entity(e) for e in doc.modelspace()], blocks


def check_lone_axes(doc):
    """ezdxf leaves out a y or z group without its x group: they are looked for in the file."""
    line = next(r for r in records(doc.filename) if r[0] == (0, "LINE"))
    start = line.index((1001, "SURVEY"))
    expected = [(1001, "SURVEY"), (1000, "station"), (1020, "5.5"), (1031, "2.25"), (1010, "1.0"), (1020, "2.0"),
                (1030, "3.0"), (1040, "7.0")]
    assert line[start:] == expected, line[start:]


def only(doc, kind):
    found = [e for e in doc.modelspace() if e.dxftype() == kind]
    assert len(found) == 1, f"{len(found)} {kind}"
    return found[0]


def check_sortents(doc):
    table = doc.entitydb["30"]
    assert table.dxftype() == "SORTENTSTABLE", table.dxftype()
    assert dict(table.table) == {"20": "21", "21": "20"}, dict(table.table)


def check_dimstyles(doc):
    arch = doc.dimstyles.get("ARCH")
    assert arch.dxf.handle == "28", arch.dxf.handle
    assert doc.dimstyles.get("STANDARD").dxf.handle == "27"


def encoding(path):
    """The encoding of a file's text: UTF-8 from R2007 on, before its code page."""
    info = ezdxf.filemanagement.dxf_file_info(path)
    return "utf-8" if info.version >= "AC1021" else info.encoding


def records(path):
    """The records of a file as lists of (code, value), read as text (ezdxf mends owners as it reads); bytes that
    are no text in its encoding are kept as read."""
    with open(path, encoding=encoding(path), errors="surrogateescape") as f:
        lines = [line.strip() for line in f]
    found = []
    for code, value in zip(lines[0::2], lines[1::2]):
        if code == "0":
            found.append([])
        found[-1].append((int(code), value))
    return found


def check_kept_owner(doc):
    kept = records(doc.filename)
    block_record = next(r for r in kept if r[0] == (0, "BLOCK_RECORD") and (2, "MARK") in r)
    solid = next(r for r in kept if r[0] == (0, "SOLID"))
    owner = next(v for c, v in solid if c == 330)
    assert owner == dict(block_record)[5], (owner, block_record)


def check_no_layouts_pointing_nowhere(doc):
    for layout in doc.objects.query("LAYOUT"):
        assert layout.dxf.block_record_handle in doc.entitydb, layout.dxf.block_record_handle


def check_handles(doc):
    handles = [e.dxf.handle for e in doc.modelspace()]
    assert len(set(handles)) == 3 and "2A" in handles, handles


def record(doc, handle):
    """The record of HANDLE in the saved file, as read from the text."""
    found = [r for r in records(doc.filename) if (5, handle) in r or (105, handle) in r]
    assert len(found) == 1, f"{len(found)} records of handle {handle}"
    return found[0]


def app_group(r, name):
    """The groups inside application group NAME (102 {NAME ... 102 }) of record R, or None."""
    if (102, "{" + name) not in r:
        return None
    start = r.index((102, "{" + name)) + 1
    return r[start:r.index((102, "}"), start)]


def check_no_empty_app_groups(path):
    for r in records(path):
        for i, (code, value) in enumerate(r[:-1]):
            assert not (code == 102 and value.startswith("{") and r[i + 1] == (102, "}")), f"empty {value} in {r[:2]}"


def holds(doc, handle, *groups):
    r = record(doc, handle)
    for g in groups:
        assert g in r, f"{g} not in {r}"
    return True


def check_reused_handle_references(doc):
    """Each reference to a handle the original gave two objects names the one it means, by its new handle."""
    kept = records(doc.filename)

    def xdict(r):
        (code, handle), = app_group(r, "ACAD_XDICTIONARY")
        return handle

    def xdata_handle(r):
        return next(v for c, v in r if c == 1005)

    # A layer and the extension dictionary of a material (an object kept as read), and the entry of that dictionary.
    assert doc.layers.get("SURVEY").dxf.handle == "40"
    material = next(r for r in kept if r[0] == (0, "MATERIAL"))
    d = xdict(material)
    assert d != "40" and xdata_handle(material) == d, material
    holds(doc, d, (0, "DICTIONARY"), (330, "61"), (3, "PLAN"), (360, "42"))
    assert app_group(record(doc, "42"), "ACAD_REACTORS") == [(330, d)] and holds(doc, "42", (330, d))
    # A layer and an entry of the named objects' dictionary.
    assert doc.layers.get("GRID").dxf.handle == "41"
    root = record(doc, "C")
    code, entry = root[root.index((3, "SURVEY_DATA")) + 1]
    assert entry != "41", entry
    holds(doc, entry, (0, "XRECORD"), (330, "C"), (1, "grid 25"))
    # Two lines, one of them in a block, each with its extension dictionary; the one in model space is in a group.
    block_line, = [e for e in doc.blocks.get("MARK") if e.dxftype() == "LINE"]
    assert block_line.dxf.handle == "50" and xdict(record(doc, "50")) == "51"
    holds(doc, "51", (330, "50"))
    line, = [e for e in doc.modelspace() if e.dxftype() == "LINE" and e.dxf.layer == "GRID"]
    h = line.dxf.handle
    assert h != "50", h
    d = xdict(record(doc, h))
    holds(doc, d, (0, "DICTIONARY"), (330, h), (1005, h))
    assert app_group(record(doc, d), "ACAD_REACTORS") == [(330, h)]
    assert app_group(record(doc, h), "ACAD_REACTORS") == [(330, "80")]
    holds(doc, "80", (340, h))
    assert [e.dxf.handle for e in doc.groups.get("SITE")] == [h]
    assert line.get_extension_dict().dictionary.dxf.handle == d
    # A layer and a polyface mesh kept as read, whose vertices and SEQEND stay the mesh's; a line before it and
    # a line after it have the handles of two of its vertices.
    assert doc.layers.get("MESH").dxf.handle == "43"
    mesh = only(doc, "POLYLINE").dxf.handle
    start = next(i for i, r in enumerate(kept) if r[0] == (0, "POLYLINE"))
    parts = kept[start + 1:start + 6]
    assert all(dict(r)[330] == mesh for r in parts) and mesh != "43", parts
    handles = [dict(r)[5] for r in parts]
    assert handles[:3] + handles[4:] == ["44", "45", "46", "48"] and handles[3] != "47", handles
    lines = [e.dxf.handle for e in doc.modelspace() if e.dxftype() == "LINE" and e.dxf.layer == "0"]
    assert lines[0] == "47" and lines[1] != "44", lines
    # Every handle once.
    given = [next(v for c, v in r if c == (105 if r[0] == (0, "DIMSTYLE") else 5))
             for r in kept if any(c in (5, 105) for c, v in r)]
    assert len(given) == len(set(given)), sorted(given)
    return True


def check_table_dictionaries(doc):
    tables = [r for r in records(doc.filename) if r[0] == (0, "TABLE")]
    layer = next(r for r in tables if (2, "LAYER") in r)
    vport = next(r for r in tables if (2, "VPORT") in r)
    assert app_group(layer, "ACAD_XDICTIONARY") == [(360, "50")], layer
    assert app_group(vport, "ACAD_XDICTIONARY") == [(360, "60")], vport
    holds(doc, "50", (330, dict(layer)[5]), (3, "ACAD_LAYERSTATES"), (360, "51"))
    holds(doc, "52", (301, "SURVEY"))
    return holds(doc, "61", (1, "kept"))


def check_sub_entity_data(doc, base=0):
    """The file's handles are BASE on from those below."""
    def h(handle):
        return f"{base + int(handle, 16):X}"
    for handle, value in (("81", "attribute"), ("82", "end of attributes"), ("91", "vertex"), ("93", "end of vertices"),
                          ("71", "block"), ("72", "end of block")):
        holds(doc, h(handle), (1001, "SURVEY"), (1000, value), (1070, "7"))
    for handle, dictionary in (("81", "A1"), ("91", "A2"), ("71", "A0")):
        assert app_group(record(doc, h(handle)), "ACAD_XDICTIONARY") == [(360, h(dictionary))], handle
    return True


def check_reactors(doc):
    for handle, reactors in (("B0", [(330, "B1")]), ("B2", [(330, "B3")]), ("27", [(330, "B3")]),
                             ("C0", [(330, "C")])):
        assert app_group(record(doc, handle), "ACAD_REACTORS") == reactors, (handle, record(doc, handle))
    assert (330, "C0") in app_group(record(doc, "C1"), "ACAD_REACTORS"), record(doc, "C1")
    return holds(doc, "C1", (11, "0.5"), (281, "2"))


def check_record_flags(doc):
    assert doc.layers.get("PLAN").dxf.flags == 3, doc.layers.get("PLAN").dxf.flags
    assert doc.styles.get("UPRIGHT").dxf.flags == 4, doc.styles.get("UPRIGHT").dxf.flags
    benchmark = doc.blocks.get("BENCHMARK").block
    assert benchmark.dxf.flags == 2 and benchmark.dxf.description == "Survey benchmark with its level", benchmark.dxf.all_existing_dxf_attribs()
    xref = doc.blocks.get("SITE_XREF").block
    assert xref.dxf.flags == 4 and xref.dxf.xref_path == "site-base.dwg", xref.dxf.all_existing_dxf_attribs()
    return True


def check_image_spline_material(doc):
    holds(doc, "C1", (11, "0.25"), (21, "0.25"), (281, "2"))
    assert only(doc, "SPLINE").dxf.flags == 1032, only(doc, "SPLINE").dxf.flags
    return holds(doc, "D2", (347, "E1"))


def check_own_properties(doc):
    insert = only(doc, "INSERT")
    attrib = insert.attribs[0]
    assert (insert.dxf.layer, insert.dxf.color, insert.dxf.linetype) == ("BLOCKS", 1, "DASHED"), insert.dxf.layer
    assert (attrib.dxf.layer, attrib.dxf.color, attrib.dxf.get("linetype", "BYLAYER").upper()) == ("LEVELS", 256, "BYLAYER"), \
        attrib.dxf.all_existing_dxf_attribs()
    assert attrib.dxf.style.upper() == "STANDARD", attrib.dxf.style
    # (ezdxf gives vertices their polyline's layer: they are looked for in the file)
    vertices = [(dict(r)[8], dict(r).get(62)) for r in records(doc.filename) if r[0] == (0, "VERTEX")]
    assert vertices == [("POINTS", "5"), ("POINTS", None)], vertices
    assert only(doc, "TEXT").dxf.style.upper() == "STANDARD", only(doc, "TEXT").dxf.style
    return True


def check_multi_line_attribute(doc):
    attrib = only(doc, "INSERT").attribs[0]
    assert attrib.has_embedded_mtext_entity, record(doc, "81")
    assert attrib.virtual_mtext_entity().text == "Station 12\\Pchecked 2026", attrib.virtual_mtext_entity().text
    assert tuple(attrib.dxf.insert) == (500001, 3400002, 0) and attrib.dxf.halign == 0, attrib.dxf.all_existing_dxf_attribs()
    return holds(doc, "81", (71, "2"))


def check_fit_point_splines(doc):
    """Splines given by fit points only are saved so: the curve through them passes each fit point
    at its chord-length parameter, and it leaves and reaches its ends along the tangents."""
    splines = [e for e in doc.modelspace() if e.dxftype() == "SPLINE"]
    assert len(splines) == 2, len(splines)
    for spline in splines:
        fit = [ezdxf.math.Vec3(p) for p in spline.fit_points]
        assert spline.control_point_count() == 0, spline.control_point_count()
        curve = spline.construction_tool()
        chords = [0.0]
        for a, b in zip(fit, fit[1:]):
            chords.append(chords[-1] + a.distance(b))
        for point, length in zip(fit, chords):
            assert curve.point(length / chords[-1]).isclose(point, abs_tol=1e-6), (point, curve.point(length / chords[-1]))
        if spline.dxf.hasattr("start_tangent"):
            start, end = curve.derivative(0.0, 1)[1], curve.derivative(1.0, 1)[1]
            assert start.normalize().isclose((0, 1, 0), abs_tol=1e-9), start
            assert end.normalize().isclose(ezdxf.math.Vec3(1, 1, 0).normalize(), abs_tol=1e-9), end
    return True


def check_kept_groups(doc):
    """What the host does not model of the entities it understands is written back as read."""
    image = only(doc, "IMAGE").dxf
    assert (image.flags, image.clipping, image.brightness, image.contrast, image.fade) == (15, 1, 70, 40, 10), \
        image.all_existing_dxf_attribs()
    assert [tuple(p) for p in only(doc, "IMAGE").boundary_path] == [(100.5, 100.5), (400.5, 300.5)]
    line = only(doc, "LINE").dxf
    assert (line.color, line.true_color, line.color_name, line.transparency, line.material_handle) == \
        (1, 16711680, "RAL$RAL 3020", 33554661, "E1"), line.all_existing_dxf_attribs()
    texts = [e.dxf.text_generation_flag for e in doc.modelspace() if e.dxftype() == "TEXT"]
    assert texts == [2, 4], texts
    lwpolyline = record(doc, "D5")
    assert [(c, v if c == 91 else "") for c, v in lwpolyline if c in (10, 91)] == \
        [(10, ""), (91, "11"), (10, ""), (91, "12"), (10, ""), (91, "13")], lwpolyline
    vertices = [v.dxf.vertex_identifier for v in only(doc, "POLYLINE").vertices]
    assert vertices == [21, 22], vertices
    return True


CHINESE = {"layer": "电气", "style": "仿宋", "text": "高程 12.50 한", "mtext": "等高线\\P测区 한", "group": "导线",
           "project": "测区一"}
CYRILLIC = {"layer": "Электрика", "style": "Шрифт", "text": "Высота 12.50 高", "mtext": "Горизонталь\\PУчасток 高",
            "group": "Ход", "project": "Участок"}


def in_version_and_code_page(version, code_page, names, lacking, r12=False):
    """A check that ezdxf's plain reader, which decodes no escapes, reads the saved drawing in VERSION and CODE_PAGE
    with the texts and names of NAMES: a character of LACKING, which the code page lacks, escaped. (An R12 drawing
    holds no MTEXT and no group.)"""
    def escaped(text):
        return "".join(f"\\U+{ord(c):04X}" if c in lacking else c for c in text)

    def check(doc):
        saved = ezdxf.readfile(doc.filename)
        errors = [e.message for e in saved.audit().errors]
        assert not errors, errors
        assert (saved.dxfversion, saved.header["$DWGCODEPAGE"]) == (version, code_page), saved.dxfversion
        assert saved.header["$PROJECTNAME"] == names["project"], saved.header["$PROJECTNAME"]
        assert names["layer"] in [layer.dxf.name for layer in saved.layers], list(saved.layers)
        text, mtext = only(saved, "TEXT"), saved.modelspace().query("MTEXT")
        assert (text.dxf.layer, text.dxf.style, text.dxf.text) == (names["layer"], names["style"], escaped(names["text"])), \
            text.dxf.all_existing_dxf_attribs()
        assert [m.text for m in mtext] == ([] if r12 else [escaped(names["mtext"])]), [m.text for m in mtext]
        groups = [name for name, _ in saved.groups]
        assert groups == ([] if r12 else [names["group"]]), groups
        return True
    return check


def check_fit_data_as_read(doc):
    """Splines given by fit points only keep their fit data as read, and the curve they make passes
    through the fit points, back to the first when the spline is closed (saved with the host's control
    points when the first fit point is not repeated)."""
    original = recover.readfile(os.path.join(os.path.dirname(__file__), "files", "spline-fit-data-as-read.dxf"))[0]
    read = {e.dxf.handle: e for e in original.modelspace()}
    for spline in doc.modelspace():
        source = read[spline.dxf.handle]
        assert spline.dxf.flags & 1 == source.dxf.flags & 1, (spline.dxf.handle, spline.dxf.flags)
        assert spline.dxf.degree == source.dxf.degree, (spline.dxf.handle, spline.dxf.degree)
        assert list(spline.fit_points) == list(source.fit_points), spline.dxf.handle
        for tangent in ("start_tangent", "end_tangent"):
            assert spline.dxf.get(tangent) == source.dxf.get(tangent), (spline.dxf.handle, tangent)
        assert spline.dxf.fit_tolerance == source.dxf.fit_tolerance, spline.dxf.handle
        fit = [ezdxf.math.Vec3(p) for p in spline.fit_points]
        if spline.control_point_count() == 0 and len(fit) == 2 and not spline.dxf.hasattr("start_tangent"):
            # (ezdxf estimates no tangent from two points: along the chord, as the host does)
            curve = ezdxf.math.fit_points_to_cad_cv(fit, tangents=[fit[1] - fit[0]] * 2)
        else:
            curve = spline.construction_tool()
        assert curve.point(0.0).isclose(fit[0], abs_tol=1e-6), spline.dxf.handle
        end = fit[0] if spline.dxf.flags & 1 else fit[-1]
        assert curve.point(curve.max_t).isclose(end, abs_tol=1e-6), (spline.dxf.handle, curve.point(curve.max_t))
        points = list(curve.approximate(2000))
        for p in fit:
            assert min(p.distance(q) for q in points) < 0.05, (spline.dxf.handle, p)
    return True


def groups_as_read(name, kinds, codes):
    """A check that the saved drawing's records of KINDS hold their groups of CODES as the file NAME gives them,
    text for text (the records found by their handles)."""
    def of(path):
        return {dict(r)[5]: sorted((c, v) for c, v in r if c in codes) for r in records(path) if r[0][1] in kinds}

    def check(doc):
        original, saved = of(os.path.join(os.path.dirname(__file__), "files", name)), of(doc.filename)
        wrong = [f"{h}: {saved.get(h)} != {groups}" for h, groups in original.items() if saved.get(h) != groups]
        assert original and not wrong, "\n".join(wrong)
        return True
    return check


def check_objects_without_owner(doc):
    """Objects the file gave no owner are written without one: ezdxf's recover reader keeps them."""
    for handle in ("A0", "A1", "B0", "B1"):
        assert handle in doc.entitydb, handle
    for handle in ("A0", "B0"):
        owners = [v for c, v in record(doc, handle) if c == 330]
        assert owners == [], (handle, owners)
    assert app_group(record(doc, "20"), "ACAD_XDICTIONARY") == [(360, "A0")], record(doc, "20")
    return holds(doc, "C", (330, "0"))


def holds_lines(doc, *values):
    """The saved file holds each of VALUES (bytes) as a line of its own, as the original wrote it."""
    with open(doc.filename, "rb") as f:
        lines = f.read().split(b"\n")
    for value in values:
        assert value in lines, f"{value!r} is not in the saved file"
    return True


def check_shift_jis_linetypes(doc):
    """Linetype names of an R12 file without a code page, in Shift-JIS: read as ANSI_1252, where some of their
    bytes are no text, and written back as read wherever they stand."""
    dashdot, dotted = "一点鎖線".encode("cp932"), "点線".encode("cp932")
    with open(doc.filename, "rb") as f:
        saved = f.read()
    assert saved.count(b"\n" + dashdot + b"\n") == 2 and saved.count(b"\n" + dotted + b"\n") == 2, saved
    assert doc.header["$DWGCODEPAGE"] == "ANSI_1252", doc.header["$DWGCODEPAGE"]
    return holds_lines(doc, dashdot + b" __ . __", dotted + b" . . .")


def check_utf8_extended_data(doc):
    street = "Улица Ивана Франко".encode("utf-8")
    assert only(doc, "LINE").get_xdata("OSM")[-1] == (1070, 12), only(doc, "LINE").get_xdata("OSM")
    return holds_lines(doc, street, "Дорога".encode("cp1251"))


def in_code_page(code_page, layer, text, encoding):
    """A check that the saved drawing names CODE_PAGE and holds its layer and text in ENCODING, as read."""
    def check(doc):
        assert doc.header["$DWGCODEPAGE"] == code_page, doc.header["$DWGCODEPAGE"]
        return holds_lines(doc, layer.encode(encoding), text.encode(encoding))
    return check


def check_non_finite_thickness(doc):
    outlines = [e for e in doc.modelspace() if e.dxftype() == "LWPOLYLINE"]
    assert [(e.dxf.thickness, e.dxf.const_width, e.closed) for e in outlines] == [(0, 0, True)] * 3, \
        [e.dxf.all_existing_dxf_attribs() for e in outlines]
    assert [p[:2] for p in outlines[1].get_points()] == [(500020, 3400000), (500030, 3400000), (500030, 3400008),
                                                        (500020, 3400008)], outlines[1].get_points()
    text = only(doc, "TEXT").dxf
    assert (text.text, text.thickness, text.width) == ("house 12", 0, 1), text.all_existing_dxf_attribs()
    with open(doc.filename, "rb") as f:
        assert b"nan" not in f.read().lower()
    return True


def text_in_ansi_1252(doc):
    """The text of a file read as UTF-8, saved in its code page ANSI_1252, its lines ending in LF."""
    with open(doc.filename, "rb") as f:
        saved = f.read()
    assert not saved.startswith(b"\xef\xbb\xbf") and b"\r" not in saved, saved[:40]
    texts = [(e.dxf.layer, e.dxf.text) for e in doc.modelspace()]
    assert texts[0][0] == "Höhenlinien" and texts[0][1].startswith("Höhe 12.50 m"), texts
    return holds_lines(doc, texts[0][1].encode("cp1252"))


def check_fit_points_only(doc):
    """Splines given by fit points only are saved with their fit data only, as read: other programs
    make of them the curve the host made."""
    original = recover.readfile(os.path.join(os.path.dirname(__file__), "files",
                                             "spline-fit-points-as-others-draw.dxf"))[0]
    read = {e.dxf.handle: e for e in original.modelspace()}
    splines = list(doc.modelspace())
    assert len(splines) == len(read) == 8, len(splines)
    for spline in splines:
        source = read[spline.dxf.handle]
        assert (spline.control_point_count(), spline.knot_count()) == (0, 0), spline.dxf.handle
        assert spline.dxf.flags == source.dxf.flags, (spline.dxf.handle, spline.dxf.flags)
        assert list(spline.fit_points) == list(source.fit_points), spline.dxf.handle
        for tangent in ("start_tangent", "end_tangent"):
            assert spline.dxf.get(tangent) == source.dxf.get(tangent), (spline.dxf.handle, tangent)
    return True


# file, what the transcript says (after "!": what it must not say), whether ezdxf's view of the original and the
# saved file must agree, a check of the saved file
FILES = [
    ("comment-999.dxf", None, True, lambda d: only(d, "LINE").dxf.layer == "A" or fail("layer")),
    ("sortentstable.dxf", "Kept without understanding: SORTENTSTABLE 1.", True, check_sortents),
    ("dimstyle-arrow-block.dxf", None, True, check_dimstyles),
    ("r12-8bit-text.dxf", None, True,
     lambda d: (only(d, "TEXT").dxf.text, only(d, "TEXT").dxf.layer) == ("Höhe 12.5 m ± 0.1", "Straße") or fail("text")),
    ("colour-book-names.dxf", "Kept without understanding: SOLID 1.", True,
     lambda d: only(d, "SOLID").dxf.color_name == "RAL$RAL 6018" or fail("colour name")),
    ("xdata-lone-y-z.dxf", None, True, check_lone_axes),
    ("bytes-after-eof.dxf", None, True, lambda d: only(d, "LINE")),
    ("entity-without-layer.dxf", None, False,
     lambda d: [e.dxf.layer for e in d.modelspace()] == ["0", "0"] or fail("layers")),
    ("kept-entity-in-renumbered-block.dxf", None, True, check_kept_owner),
    ("r12-with-r2000-objects.dxf", "R13, which has no objects: 2 LAYOUT that pointed at nothing were left out.", True,
     check_no_layouts_pointing_nowhere),
    ("polyline-zero-widths.dxf", None, True, lambda d: only(d, "POLYLINE")),
    ("text-geometry-as-read.dxf", None, True, lambda d: len(d.modelspace()) == 4 or fail("texts")),
    ("angles-in-degrees.dxf", None, True, lambda d: len(d.modelspace()) == 4 or fail("entities")),
    # (ezdxf keeps one object of a handle: it cannot read the original whole)
    ("duplicate-handles.dxf", "2 objects had a handle used before: they were given new ones.", False, check_handles),
    ("duplicate-handles-references.dxf", "6 objects had a handle used before: they were given new ones.", False,
     check_reused_handle_references),
    ("spline-degree-out-of-range.dxf", "line 35: degree 30 is no spline degree (1 to 25)", True,
     lambda d: len(d.modelspace()) == 3 or fail("entities")),
    ("huge-angles.dxf", None, False, lambda d: len(d.modelspace()) == 4 or fail("entities")),
    ("unknown-version.dxf", '$ACADVER "AC2000" is no version this reader knows', False,
     lambda d: only(d, "TEXT").dxf.text == "café" or fail("text")),
    # (bytes that are no text in the code page are written back as read)
    ("code-page-misfit.dxf", "line 32: 2 bytes that are no text in code page ANSI_936 were read as U+FFFD", True,
     lambda d: holds_lines(d, "高程 ".encode("gbk") + b"\xff\xfe end")),
    ("r12-shift-jis-linetype-names.dxf", "line 38: 9 bytes that are no text in code page ANSI_1252 were read as U+FFFD",
     True, check_shift_jis_linetypes),
    ("r2004-ansi-1251-utf8-extended-data.dxf", "line 96: 1 byte that is no text in code page ANSI_1251 was read as U+FFFD",
     True, check_utf8_extended_data),
    ("r2000-dos866.dxf", None, True, in_code_page("DOS866", "Горизонтали", "Отметка 12.50", "cp866")),
    ("r2000-code-page-undefined.dxf", None, True, in_code_page("UNDEFINED", "Höhenlinien", "Höhe 12.50 m", "cp1252")),
    # (ezdxf reads the original's NaN, and its UTF-8 as ANSI_1252, and nothing of a file whose lines end in a lone CR)
    ("non-finite-thickness.dxf", "line 40: 6 values that are no finite number were read as absent, their groups' "
     "defaults in force (the first, group 39 of LWPOLYLINE: \"nan\")", False, check_non_finite_thickness),
    ("utf8-byte-order-mark.dxf", None, False, text_in_ansi_1252),
    ("lone-carriage-returns.dxf", None, False, text_in_ansi_1252),
    ("table-extension-dictionaries.dxf", None, True, check_table_dictionaries),
    ("r12-extension-dictionary-to-nothing.dxf", None, True, lambda d: only(d, "TEXT")),
    # (ezdxf refuses application groups nested in one another: it cannot read the original)
    ("r12-nested-application-groups-to-nothing.dxf", None, False, lambda d: only(d, "TEXT")),
    ("sub-entity-extended-data.dxf", None, True, check_sub_entity_data),
    # (the same drawing, its handles above 2^63)
    ("handles-of-64-bits.dxf", None, True, lambda d: check_sub_entity_data(d, 0xE1A0000000000000)),
    ("reactors-to-kept-objects.dxf", "Kept without understanding: DIMENSION 1, HATCH 1.", True, check_reactors),
    ("record-flags-and-blocks.dxf", "Kept without understanding: ATTDEF 1.", True, check_record_flags),
    ("image-definition-spline-flags-material.dxf", None, True, check_image_spline_material),
    ("hard-owned-dictionary-entries.dxf", None, True, lambda d: holds(d, "F1", (360, "F2"), (350, "F3"))),
    ("ansi-932-backslashes-and-tildes.dxf", None, True,
     lambda d: only(d, "TEXT").dxf.text == "高さ C:\\測量\\~1.dwg ~ \\P" or fail(only(d, "TEXT").dxf.text)),
    ("parts-keep-their-own-properties.dxf", "Kept without understanding: ATTDEF 1.", True, check_own_properties),
    # (ezdxf reads the original's SEQEND as an entity of its own)
    ("insert-attributes-without-66.dxf", "two sections was joined into one on 1 object", False,
     lambda d: [a.dxf.text for a in only(d, "INSERT").attribs] == ["12.50"] or fail("attributes")),
    ("multi-line-attribute.dxf", None, True, check_multi_line_attribute),
    ("spline-fit-points-only.dxf", None, True, check_fit_point_splines),
    ("xrecord-group-code-5010.dxf", "Kept without understanding: XRECORD 1.", True,
     lambda d: holds(d, "E", (1, "grid"), (5010, "12"), (5010, "-3"), (40, "0.5"))),
    ("point-x-axis-angle.dxf", None, True,
     lambda d: [e.dxf.angle for e in d.modelspace()] == [30, -45] or fail("angles")),
    ("single-point-extents.dxf", "!Invalid window", True, lambda d: only(d, "POINT")),
    ("group-unnamed-flag-as-read.dxf", None, True,
     lambda d: [g.dxf.unnamed for g in d.objects.query("GROUP")] == [0, 1] or fail("unnamed flags")),
    ("insert-spacing-without-array.dxf", None, True,
     lambda d: (only(d, "INSERT").dxf.column_spacing, only(d, "INSERT").dxf.row_spacing) == (2.5, -4) or fail("spacing")),
    ("understood-entities-keep-their-groups.dxf", None, True, check_kept_groups),
    ("spline-fit-data-as-read.dxf", None, True, check_fit_data_as_read),
    ("tilted-own-coordinates-as-read.dxf", "Kept without understanding: ATTDEF 1.", True,
     groups_as_read("tilted-own-coordinates-as-read.dxf", ("CIRCLE", "ARC", "TEXT", "INSERT", "ATTRIB"),
                    (10, 20, 30, 11, 21, 31, 210, 220, 230))),
    ("polyline-spline-fit-and-tangent-flags-as-read.dxf", None, True,
     groups_as_read("polyline-spline-fit-and-tangent-flags-as-read.dxf", ("POLYLINE", "VERTEX"), (70, 75, 50))),
    ("block-anonymous-flags-as-read.dxf", None, True,
     groups_as_read("block-anonymous-flags-as-read.dxf", ("BLOCK",), (2, 70))),
    ("objects-without-owner.dxf", "Kept without understanding: XRECORD 2.", True, check_objects_without_owner),
    ("image-pixel-vectors-as-read.dxf", None, True,
     groups_as_read("image-pixel-vectors-as-read.dxf", ("IMAGE",), (10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23))),
    ("spline-fit-points-as-others-draw.dxf", None, True, check_fit_points_only),
    ("image-definition-in-two-dictionaries.dxf", None, True,
     lambda d: holds(d, "E1", (330, "D2")) and app_group(record(d, "E1"), "ACAD_REACTORS") == [(330, "D2")]),
    # Saved in the version and code page they were read in: R12 as R2000.
    ("r12-ansi-936.dxf", None, True, in_version_and_code_page("AC1015", "ANSI_936", CHINESE, "한", r12=True)),
    ("r2000-ansi-936.dxf", "Kept without understanding: MTEXT 1.", True,
     in_version_and_code_page("AC1015", "ANSI_936", CHINESE, "한")),
    ("r2004-ansi-936.dxf", None, True, in_version_and_code_page("AC1018", "ANSI_936", CHINESE, "한")),
    ("r2004-ansi-1251.dxf", None, True, in_version_and_code_page("AC1018", "ANSI_1251", CYRILLIC, "高")),
    ("r2007-utf8.dxf", None, True, in_version_and_code_page("AC1021", "ANSI_936", CHINESE, "")),
    ("r2010-utf8.dxf", None, True, in_version_and_code_page("AC1024", "ANSI_936", CHINESE, "")),
    ("r2013-utf8.dxf", None, True, in_version_and_code_page("AC1027", "ANSI_1251", CYRILLIC, "")),
    ("r2018-utf8.dxf", None, True, in_version_and_code_page("AC1032", "ANSI_936", CHINESE, "")),
]


def fail(what):
    raise AssertionError(f"unexpected {what}")


def cadhost(binary, source, target):
    run = subprocess.run([binary, "--open", source, "--save", target], capture_output=True, text=True, timeout=20)
    if run.returncode != 0:
        raise AssertionError(f"cadhost exits {run.returncode}: {run.stderr.strip()}")
    return run.stdout


def same(a, b):
    if isinstance(a, float) and isinstance(b, float):
        return a == b or (math.isnan(a) and math.isnan(b))
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def main():
    binary, files, work = sys.argv[1:4]
    failures = []
    for name, message, compare, check in FILES:
        try:
            source = os.path.join(files, name)
            first, second = os.path.join(work, "first-" + name), os.path.join(work, "second-" + name)
            transcript = cadhost(binary, source, first)
            if message and message.startswith("!") and message[1:] in transcript:
                raise AssertionError(f"the transcript holds {message[1:]!r}: {transcript!r}")
            if message and not message.startswith("!") and message not in transcript:
                raise AssertionError(f"the transcript lacks {message!r}: {transcript!r}")
            cadhost(binary, first, second)
            with open(first, "rb") as a, open(second, "rb") as b:
                if a.read() != b.read():
                    raise AssertionError("a second save differs from the first")
            check_no_empty_app_groups(first)
            saved = load(first, undecoded_lines(source))
            if compare:
                original, again = summary(recover.readfile(source)[0]), summary(saved)
                if not same(original, again):
                    raise AssertionError(f"the saved drawing differs:\n  {original}\n  {again}")
            check(saved)
        except Exception as e:  # every file is tried; all failures are listed
            failures.append(f"{name}: {type(e).__name__}: {e}")
    if failures:
        sys.exit("\n".join(failures))
    print(f"ezdxf {ezdxf.__version__}: {len(FILES)} drawings saved, read back and saved again unchanged")


if __name__ == "__main__":
    main()
