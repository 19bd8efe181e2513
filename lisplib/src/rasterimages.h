#pragma once
// Ent_InsertRasterImage's parts: raster-image insertion and the path routines.
#include "base/cstring.h"
#include "db/objectid.h"

// The part of PATH before its last separator ('\' or '/'); empty without one.
CString PathFolder(const CString& path);
// The file name of PATH without and with its extension: the extension runs
// from the last dot of the file name (empty when it has none).
void SplitFileName(const CString& path, CString& name, CString& extension);

// Inserts the image file PATH at the world origin, one unit wide: its
// definition, the image and the reactor that ties them. A status.
int InsertRasterImageFile(const CString& path, AcDbObjectId& imageId);
// The definition of the file PATH in the image dictionary, made under NAME
// (or NAME_2, NAME_3... when another file has that name) when there is none.
int GetOrCreateImageDef(AcDbObjectId& defId, const CString& name, const CString& path);
int CreateRasterImage(AcDbObjectId& imageId, AcDbObjectId defId);
int AttachImageDefReactor(AcDbObjectId& reactorId, AcDbObjectId defId, AcDbObjectId imageId);
