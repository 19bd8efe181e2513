/*
 * Inserts raster images and supplies path helpers. Ent_InsertRasterImage takes one path or asks
 * the user for files, then passes each to InsertRasterImageFile. That runs three steps in order:
 * GetOrCreateImageDef finds or adds the file's definition in the image dictionary,
 * CreateRasterImage adds an image entity using it to the current space, and AttachImageDefReactor
 * ties the two with a reactor. The inserted images are answered as a selection set. Each database
 * object is opened through Opened, so it is closed on every return path.
 */
#include "rasterimages.h"

#include <algorithm>
#include <vector>

#include "db/adsname.h"
#include "db/database.h"
#include "db/dictionary.h"
#include "db/rasterimage.h"
#include "dbroutines.h"
#include "ed/selset.h"
#include "functions.h"
#include "lisp/lispapi.h"
#include "textroutines.h"
#include "ui/filedialog.h"
#include "win/fileapi.h"

namespace {

// ReverseFind gives -1 when the character is absent, and the larger index is the last separator of
// either kind. "a/b\c" gives 3; a path with none gives -1.
int LastSeparator(const CString& path) { return std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/')); }

// Opens and closes an object as one scope.
template <class T>
struct Opened {
    T* object = nullptr;
    // If opening fails, object stays null, so the destructor closes only an object that opened.
    Acad::ErrorStatus status;
    Opened(AcDbObjectId id, AcDb::OpenMode mode) : status(acdbOpenObject(object, id, mode)) {}
    ~Opened() {
        if (object) object->close();
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
};

// The name under which DICT holds the definition of PATH, or a free name for a new one.
bool FindDefinition(const AcDbDictionary& dict, const CString& name, const CString& path, AcDbObjectId& found,
                    CString& freeName) {
    AcDbDictionaryIterator* it = dict.newIterator();
    for (; !it->done(); it->next()) {
        Opened<AcDbRasterImageDef> def(it->objectId(), AcDb::kForRead);
        // Paths match by exact string, so the same file spelled differently gets a second
        // definition. A definition that fails to open is skipped.
        if (def.object && path == def.object->sourceFileName()) {
            found = it->objectId();
            break;
        }
    }
    delete it;
    // FOUND must be null on entry for this test to mean a match.
    if (!found.isNull()) return true;
    freeName = name;
    // With "site" and "site_2" taken, the free name is "site_3".
    for (int n = 2; dict.has(freeName); ++n) freeName.Format(L"%s_%d", name.GetString(), n);
    return false;
}

}  // namespace

CString PathFolder(const CString& path) {
    const int at = LastSeparator(path);
    // "C:\maps\a.tif" gives "C:\maps"; "a.tif" gives an empty folder.
    return at < 0 ? CString() : path.Left(at);
}

void SplitFileName(const CString& path, CString& name, CString& extension) {
    // With no separator the index is -1, so Mid(0) keeps the whole path.
    const CString file = path.Mid(LastSeparator(path) + 1);
    const int dot = file.ReverseFind(L'.');
    name = dot < 0 ? file : file.Left(dot);
    // "x\plan.v2.tif" gives "plan.v2" and ".tif" with its dot; ".tif" alone gives an empty name.
    extension = dot < 0 ? CString() : file.Mid(dot);
}

int GetOrCreateImageDef(AcDbObjectId& defId, const CString& name, const CString& path) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId dictId = AcDbRasterImageDef::imageDictionary(db);
    // The image dictionary is created on first use.
    if (dictId.isNull())
        if (Acad::ErrorStatus es = AcDbRasterImageDef::createImageDictionary(db, dictId)) return es;
    // Opened for write, because a new definition may be added under it.
    Opened<AcDbDictionary> dict(dictId, AcDb::kForWrite);
    if (dict.status != Acad::eOk) return dict.status;
    CString entryName;
    // An existing definition for the same path is reused as it is.
    if (FindDefinition(*dict.object, name, path, defId, entryName)) return Acad::eOk;
    auto* def = new AcDbRasterImageDef;
    Acad::ErrorStatus es = def->setSourceFileName(path);
    // The file is loaded before setAt, so a file that fails to load leaves no dictionary entry.
    if (es == Acad::eOk) es = def->load();
    if (es == Acad::eOk) es = dict.object->setAt(entryName, def, defId);
    // The definition belongs to this function until setAt succeeds and is deleted on any earlier
    // failure. After that it is only closed.
    if (es != Acad::eOk) {
        delete def;
        return es;
    }
    def->close();
    return Acad::eOk;
}

int CreateRasterImage(AcDbObjectId& imageId, AcDbObjectId defId) {
    // One unit wide at the origin, as high as the picture's proportions make it.
    double height = 1.0;
    {
        Opened<AcDbRasterImageDef> def(defId, AcDb::kForRead);
        if (def.status != Acad::eOk) return def.status;
        const AcGeVector2d pixels = def.object->size();
        // An 800 by 600 pixel picture gives a height of 0.75; a zero size keeps 1.
        if (pixels.x > 0 && pixels.y > 0) height = pixels.y / pixels.x;
    }
    auto* image = new AcDbRasterImage;
    // Origin at the world origin, u along x with length 1, v along y with the height.
    int es = image->setOrientation(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis * height);
    if (es == Acad::eOk) es = image->setImageDefId(defId);
    if (es == Acad::eOk) es = AddToCurrentSpace(image, acdbHostApplicationServices()->workingDatabase());
    // An image that never reached the database is deleted here.
    if (es != Acad::eOk) {
        delete image;
        return es;
    }
    // The id is read before close.
    imageId = image->objectId();
    image->close();
    return Acad::eOk;
}

int AttachImageDefReactor(AcDbObjectId& reactorId, AcDbObjectId defId, AcDbObjectId imageId) {
    // Reactor notifications stay off while the reactor is wired up. They come back on only after
    // the inner scope has closed both objects, and on every path.
    AcDbRasterImageDefReactor::setEnable(false);
    int es = Acad::eOk;
    {
        Opened<AcDbRasterImageDef> def(defId, AcDb::kForWrite);
        Opened<AcDbRasterImage> image(imageId, AcDb::kForWrite);
        es = def.status != Acad::eOk ? def.status : image.status;
        if (es == Acad::eOk) {
            auto* reactor = new AcDbRasterImageDefReactor;
            // The image owns the reactor; the image records it with setReactorId and the
            // definition holds it as a persistent reactor.
            reactor->setOwnerId(imageId);
            es = acdbHostApplicationServices()->workingDatabase()->addAcDbObject(reactorId, reactor);
            if (es != Acad::eOk) {
                delete reactor;
            } else {
                image.object->setReactorId(reactorId);
                def.object->addPersistentReactor(reactorId);
                reactor->close();
            }
        }
    }
    AcDbRasterImageDefReactor::setEnable(true);
    return es;
}

int InsertRasterImageFile(const CString& path, AcDbObjectId& imageId) {
    CString name, extension;
    SplitFileName(path, name, extension);
    AcDbObjectId defId, reactorId;
    // Each step stops the chain at its first failing status. A definition made before a failed
    // image stays in the dictionary.
    if (int es = GetOrCreateImageDef(defId, name, path)) return es;
    if (int es = CreateRasterImage(imageId, defId)) return es;
    return AttachImageDefReactor(reactorId, defId, imageId);
}

namespace {

// The files the user picks, starting in the drawing's folder; false when cancelled.
bool PickImageFiles(std::vector<CString>& paths) {
    const ACHAR* drawing = L"";
    // The dialog opens in the folder of the drawing's file name, or with an empty folder when the
    // name has no separator.
    acdbHostApplicationServices()->workingDatabase()->getFilename(drawing);
    CAcUiFileDialog dialog(TRUE, nullptr, PathFolder(drawing), OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                           L"标签图像文件格式 (*.tif;*.tiff)|*.tif;*.tiff|图片文件格式 (*.jpg;*.bmp;*.png)|*.jpg;*.bmp;*.png|");
    std::vector<wchar_t> names(0x100000, L'\0');  // room for many files at once
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = static_cast<DWORD>(names.size());
    if (dialog.DoModal() != IDOK) return false;
    // GetNextPathName gives full paths for each picked file.
    for (POSITION pos = dialog.GetStartPosition(); pos;) paths.push_back(dialog.GetNextPathName(pos));
    return true;
}

}  // namespace

int Ent_InsertRasterImage(resbuf* args) {
    CString path;
    if (args) {
        // The arguments must be one non-empty string or none; anything else answers nil.
        if (args->restype != RTSTR || !args->resval.rstring || !*args->resval.rstring || args->rbnext)
            return acedRetNil();
        path = args->resval.rstring;
    }
    // A file (either separator) is inserted; a folder, or nothing found, opens the dialog.
    bool isFile = false;
    if (!path.IsEmpty()) {
        WIN32_FIND_DATAW found;
        const HANDLE find = FindFirstFileW(path, &found);
        if (find != INVALID_HANDLE_VALUE) {
            // A folder, or a path that finds nothing, leaves isFile false and opens the dialog.
            isFile = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
            FindClose(find);
        }
    }
    std::vector<CString> paths;
    if (isFile) paths.push_back(path);
    else if (!PickImageFiles(paths)) return acedRetT();

    // Every image inserted is answered, also when a later one fails: the
    // drawing never changes behind a nil.
    AcDbObjectIdArray inserted;
    for (const CString& file : paths) {
        AcDbObjectId id;
        // Insertion stops at the first failure; the images inserted before it stay and are
        // answered.
        if (InsertRasterImageFile(file, id) != Acad::eOk) break;
        inserted.append(id);
    }
    if (inserted.isEmpty()) return acedRetNil();
    ads_name set = {0, 0};
    // Adding no entity makes a new, empty set.
    if (acedSSAdd(nullptr, nullptr, set) != RTNORM) return acedRetNil();
    for (const AcDbObjectId& id : inserted) {
        ads_name name;
        if (acdbGetAdsName(name, id) != Acad::eOk || acedSSAdd(name, set, set) != RTNORM) {
            // The set is freed before answering nil.
            acedSSFree(set);
            return acedRetNil();
        }
    }
    return acedRetName(set, RTPICKS);
}
