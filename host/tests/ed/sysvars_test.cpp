/*
 * Exercises the system-variable calls inside a HostSession fixture. acedGetVar reports each
 * default with a fixed result type, and acedSetVar refuses wrong types, some names and unknown
 * names. Values belong to one drawing, so a new document starts from the defaults. A fault set
 * with setSysVarUnreadable lasts until clearSysVarFaults.
 */
#include "cadhost/documents.h"
#include "cadhost/sysvars.h"
#include "ed/sysvars.h"
#include "hostsession.h"

namespace {

class SysVars : public HostSession {};

TEST_F(SysVars, DefaultsHaveTheirTypes) {
    struct Case {
        const wchar_t* name;
        short type;
    };
    for (const Case& c : {Case{L"USERR4", RTREAL}, Case{L"textsize", RTREAL}, Case{L"CMDECHO", RTSHORT},
                          Case{L"LUNITS", RTSHORT}, Case{L"LUPREC", RTSHORT}, Case{L"DIMZIN", RTSHORT},
                          Case{L"VIEWCTR", RT3DPOINT}, Case{L"SCREENSIZE", RTPOINT}, Case{L"CLAYER", RTSTR}}) {
        resbuf rb{};
        ASSERT_EQ(acedGetVar(c.name, &rb), RTNORM) << c.name;
        EXPECT_EQ(rb.restype, c.type) << c.name;
        // An RTSTR result hands its string to the caller, who must release it with free; the other
        // types hold their value inside the resbuf.
        if (rb.restype == RTSTR) free(rb.resval.rstring);
    }
    resbuf rb{};
    acedGetVar(L"TEXTSIZE", &rb);
    EXPECT_DOUBLE_EQ(rb.resval.rreal, 2.5);
}

TEST_F(SysVars, SetRefusesWrongTypesReadOnlyAndUnknownNames) {
    resbuf real{nullptr, RTREAL, {}};
    real.resval.rreal = 0.5;
    resbuf shortValue{nullptr, RTSHORT, {}};
    shortValue.resval.rint = 0;
    EXPECT_EQ(acedSetVar(L"USERR4", &real), RTNORM);
    EXPECT_EQ(acedSetVar(L"USERR4", &shortValue), RTNORM);  // an integer is a fine real
    EXPECT_EQ(acedSetVar(L"CMDECHO", &real), RTERROR);
    EXPECT_EQ(acedSetVar(L"VIEWSIZE", &real), RTERROR);
    EXPECT_EQ(acedSetVar(L"NOSUCHVAR", &real), RTERROR);
    EXPECT_EQ(cadhost::setSysVarInternal(L"VIEWSIZE", &real), RTNORM);
}

TEST_F(SysVars, EachDrawingHasItsOwnValues) {
    resbuf real{nullptr, RTREAL, {}};
    real.resval.rreal = 1000.0;
    acedSetVar(L"USERR4", &real);
    // The new document reads USERR4 back at 0.0, so the 1000.0 written above stayed with the
    // previous drawing.
    cadhost::newDocument();
    resbuf rb{};
    acedGetVar(L"USERR4", &rb);
    EXPECT_DOUBLE_EQ(rb.resval.rreal, 0.0);
}

TEST_F(SysVars, AnUnreadableVariableFailsUntilCleared) {
    resbuf rb{};
    // The fault is set under a lower-case name but still hits the upper-case read.
    cadhost::setSysVarUnreadable(L"viewsize", true);
    EXPECT_EQ(acedGetVar(L"VIEWSIZE", &rb), RTERROR);
    cadhost::clearSysVarFaults();
    EXPECT_EQ(acedGetVar(L"VIEWSIZE", &rb), RTNORM);
}

}  // namespace
