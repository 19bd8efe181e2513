/*
 * Keeps a dictionary's entries in a map keyed by the case-folded key, each entry holding the key
 * as given and the object's id, so lookups ignore case while nameAt and iteration return the
 * spelling that was stored. setAt checks its input, appends a new object to the database with this
 * dictionary as owner, and erases any other object that held the key. Entries whose object is
 * erased stay in the map but are hidden from getAt, has, numEntries and newIterator.
 */
#include "db/dictionary.h"

#include "db/database.h"
#include "slot.h"

ACDB_DEFINE_MEMBERS(AcDbDictionary, AcDbObject)

using cadhost::foldCase;

Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* key, AcDbObject* obj, AcDbObjectId& id) {
    id.setNull();
    if (!obj) return Acad::eNullObjectPointer;
    if (!key || !*key) return Acad::eInvalidKey;
    if (!database()) return Acad::eNoDatabase;
    if (obj->database() && obj->database() != database()) return Acad::eWrongDatabase;
    if (Acad::ErrorStatus es = cadhost::injectedDictionaryFailure()) return es;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Only an object not yet in a database is appended below, so only then is handleLeft called; a
    // failure returns before anything is changed.
    if (obj->objectId().isNull())
        if (Acad::ErrorStatus es = cadhost::handleLeft(*database())) return es;
    std::wstring name = key;
    // A key of "*" asks for an anonymous name: the stored counter rises until the folded name is
    // free, so with a count of 2 and *A3 taken, the name is *A4.
    if (name == L"*") {
        do name = L"*A" + std::to_wstring(++entries_.anonymousCount);
        while (entries_.byKey.count(foldCase(name.c_str())));
    }
    const std::wstring folded = foldCase(name.c_str());
    auto old = entries_.byKey.find(folded);
    // A different object under the same key is erased when it can be opened for write. Setting the
    // same object again leaves it as it is.
    if (old != entries_.byKey.end() && old->second.id != obj->objectId()) {
        AcDbObject* previous = nullptr;
        if (acdbOpenAcDbObject(previous, old->second.id, AcDb::kForWrite) == Acad::eOk) {
            previous->erase();
            previous->close();
        }
    }
    id = obj->objectId().isNull() ? cadhost::addObject(*database(), obj, objectId(), true) : obj->objectId();
    entries_.byKey[folded] = Entry{name, id};
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObjectId& id) const {
    id.setNull();
    auto it = entries_.byKey.find(foldCase(key));
    // Erased entries remain in the map but report eKeyNotFound, as if absent.
    if (it == entries_.byKey.end() || it->second.id.isErased()) return Acad::eKeyNotFound;
    id = it->second.id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObject*& obj, AcDb::OpenMode mode) const {
    obj = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus es = getAt(key, id);
    return es != Acad::eOk ? es : acdbOpenAcDbObject(obj, id, mode);
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, std::wstring& key) const {
    // This is a linear scan that does not skip erased entries; has(id) checks erasure itself.
    for (const auto& entry : entries_.byKey)
        if (entry.second.id == id) {
            key = entry.second.key;
            return Acad::eOk;
        }
    return Acad::eKeyNotFound;
}

bool AcDbDictionary::has(const ACHAR* key) const {
    AcDbObjectId id;
    return getAt(key, id) == Acad::eOk;
}

bool AcDbDictionary::has(AcDbObjectId id) const {
    std::wstring key;
    return !id.isErased() && nameAt(id, key) == Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key) {
    auto it = entries_.byKey.find(foldCase(key));
    if (it == entries_.byKey.end()) return Acad::eKeyNotFound;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Only the entry is dropped; the object itself is not erased. Erased entries can be removed
    // too.
    entries_.byKey.erase(it);
    return Acad::eOk;
}

Adesk::UInt32 AcDbDictionary::numEntries() const {
    Adesk::UInt32 n = 0;
    for (const auto& entry : entries_.byKey) n += entry.second.id.isErased() ? 0 : 1;
    return n;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
    std::vector<std::pair<std::wstring, AcDbObjectId>> list;
    for (const auto& entry : entries_.byKey)
        if (!entry.second.id.isErased()) list.emplace_back(entry.second.key, entry.second.id);
    // The iterator gets a snapshot of the unerased entries, so later changes to the dictionary do
    // not show in it.
    return new AcDbDictionaryIterator(std::move(list));
}
