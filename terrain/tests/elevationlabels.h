#pragma once
// The elevation labels of the current drawing as tests read them back: each
// anonymous group described "gcd", its circle and its text.
#include <string>
#include <vector>

#include "cadhost/database.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "db/text.h"

struct Label {
    std::wstring text;
    AcGePoint3d at;      // the circle's centre
    double height = 0;   // the text's
};

// The labels in the order of their groups.
inline std::vector<Label> Labels() {
    std::vector<Label> out;
    AcDbDictionary* groups = nullptr;
    if (acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk)
        return out;
    AcDbDictionaryIterator* it = groups->newIterator();
    for (; !it->done(); it->next()) {
        AcDbGroup* group = nullptr;
        if (acdbOpenObject(group, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        const bool isLabel = std::wstring(group->description()) == L"gcd";
        AcDbObjectIdArray ids;
        if (isLabel) group->allEntityIds(ids);
        group->close();
        if (!isLabel) continue;
        Label label;
        for (AcDbObjectId id : ids) {
            AcDbEntity* e = nullptr;
            if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
            if (auto* c = AcDbCircle::cast(e)) label.at = c->center();
            if (auto* t = AcDbText::cast(e)) {
                label.text = t->textStringConst();
                label.height = t->height();
            }
            e->close();
        }
        out.push_back(label);
    }
    delete it;
    groups->close();
    return out;
}
