#pragma once
// The function library loaded in a drawing, its dialog functions called with
// the actions a user takes in their dialogs.
#include <gmock/gmock.h>

#include <initializer_list>
#include <set>
#include <string>

#include "cadhost/database.h"
#include "cadhost/dialogs.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/transcript.h"
#include "db/adsname.h"
#include "drawingsession.h"
#include "ed/selset.h"
#include "loadedmodule.h"
#include "setmembers.h"

class LibraryDialogs : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        ASSERT_NE(LoadedModule(AMBREL_PATH), nullptr);
        cadhost::clearTranscript();
    }
    void TearDown() override {
        EXPECT_EQ(cadhost::resourceHandleDepth(), 0);
        DrawingSession::TearDown();
    }

    // Evaluates FORM with ACTIONS queued for its dialog.
    static cadhost::LispEvalResult call(const std::wstring& form, std::initializer_list<const wchar_t*> actions) {
        answers(actions);
        return cadhost::evalLispText(form);
    }

    // The entities of a selection set an answer holds, which is freed.
    static std::set<AcDbObjectId> members(const cadhost::LispValue& v) {
        EXPECT_EQ(v.kind, cadhost::LispValue::Kind::PickSet);
        const std::vector<AcDbObjectId> ids = SetMembers(v);
        const ads_name set = {v.name[0], v.name[1]};
        acedSSFree(set);
        return {ids.begin(), ids.end()};
    }
};
