#pragma once
// Drawings as DXF files. The reader fills a new database, and the system
// variables the file's header sets, from an ASCII DXF file of R12 to 2018;
// the writer writes a database and its document's system variables as ASCII
// DXF in the version and code page the drawing was read in (R2000 to 2018).
// What the host does not understand is kept and written back.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "ed/sysvartable.h"

namespace cadhost::dxf {

struct Drawing {
    std::unique_ptr<AcDbDatabase> database;
    SysVarTable sysvars;
    // Whether the file saved a view ("*Active" viewport); VIEWCTR and
    // VIEWSIZE hold it.
    bool hasView = false;
    // The kinds of entities, objects and tables kept without being
    // understood, with their counts.
    std::map<std::string, int> kept;
    // What the user is told about the file, which was read nevertheless
    // ("line 12: ..."): bytes that are no text in its code page, entities
    // kept because their values do not fit together, handles used twice.
    std::vector<std::string> notes;
};

// Reads the bytes of a drawing file; false with ERROR naming the line
// ("line 12: ...") for a file that is not an ASCII DXF drawing.
bool readDrawing(std::string bytes, Drawing& out, std::string& error);

// Takes the file a piece at a time; false stops the writing.
using DrawingSink = std::function<bool(std::string_view piece)>;

// Writes the drawing as an ASCII DXF file to SINK, a piece at a time
// (the file is never held whole). Handles for the markers that close blocks
// and polylines are given out on the first save and kept. False when SINK
// stops it, or with ERROR saying where when the drawing holds a number that
// is not finite or a handle past the limit (no reader would read the file:
// what SINK took is to be thrown away). Running out of memory throws
// std::bad_alloc.
bool writeDrawing(AcDbDatabase& db, const SysVarTable& sysvars, const DrawingSink& sink, std::string& error);
// The file whole; empty with ERROR where the one above fails.
std::string writeDrawing(AcDbDatabase& db, const SysVarTable& sysvars, std::string* error = nullptr);

// System variables that a drawing's header keeps, with the group code of
// their value.
struct SavedSysVar {
    const wchar_t* name;
    int code;
};
const std::vector<SavedSysVar>& savedSysVars();

}  // namespace cadhost::dxf
