#pragma once
// AcDbDictionary: objects by name, without regard to case.
#include <map>
#include <string>

#include "db/object.h"

class AcDbDictionaryIterator;

class AcDbDictionary : public AcDbObject {
public:
    ACDB_DECLARE_MEMBERS(AcDbDictionary)
    AcDbDictionary() = default;

    // Puts OBJ under KEY; "*" makes an anonymous name "*A1", "*A2"... An
    // object in no database joins the dictionary's database (and stays open
    // for write); an object under KEY before is erased. The dictionary must be
    // in a database and open for write.
    Acad::ErrorStatus setAt(const ACHAR* key, AcDbObject* obj, AcDbObjectId& id);
    // eKeyNotFound when KEY names nothing (or an erased object).
    Acad::ErrorStatus getAt(const ACHAR* key, AcDbObjectId& id) const;
    Acad::ErrorStatus getAt(const ACHAR* key, AcDbObject*& obj, AcDb::OpenMode mode) const;
    // The key of an entry; eKeyNotFound when ID is not in the dictionary.
    Acad::ErrorStatus nameAt(AcDbObjectId id, std::wstring& key) const;
    bool has(const ACHAR* key) const;
    bool has(AcDbObjectId id) const;
    Acad::ErrorStatus remove(const ACHAR* key);
    Adesk::UInt32 numEntries() const;
    // Iterates the entries in the order of their keys.
    AcDbDictionaryIterator* newIterator() const;

private:
    struct Entry {
        std::wstring key;  // as given
        AcDbObjectId id;
    };
    // The entries belong to the dictionary's place in the database: clones and
    // cancel leave them alone, so adding to a dictionary of thousands of
    // groups stays cheap.
    struct Entries {
        std::map<std::wstring, Entry> byKey;  // by upper-case key
        unsigned anonymousCount = 0;
        Entries() = default;
        Entries(const Entries&) {}
        Entries& operator=(const Entries&) { return *this; }
    };
    Entries entries_;
};

class AcDbDictionaryIterator {
public:
    explicit AcDbDictionaryIterator(std::vector<std::pair<std::wstring, AcDbObjectId>> entries)
        : entries_(std::move(entries)) {}
    bool done() const { return position_ >= entries_.size(); }
    bool next() { ++position_; return !done(); }
    const ACHAR* name() const { return done() ? nullptr : entries_[position_].first.c_str(); }
    AcDbObjectId objectId() const { return done() ? AcDbObjectId() : entries_[position_].second; }

private:
    std::vector<std::pair<std::wstring, AcDbObjectId>> entries_;
    size_t position_ = 0;
};
