/*
 * Reads CMDECHO when built, keeps it if it comes back as a short, sets it to 0, and writes the
 * kept value back when destroyed; copying is disabled so the value is restored only once.
 */
#pragma once
// QuietCommandEcho: CMDECHO off while it lives, back to what it was after.
#include "ed/sysvars.h"

class QuietCommandEcho {
public:
    QuietCommandEcho() {
        resbuf echo{};
        if (acedGetVar(L"CMDECHO", &echo) == RTNORM && echo.restype == RTSHORT) oldEcho = echo.resval.rint;
        Set(0);
    }
    ~QuietCommandEcho() { Set(oldEcho); }
    QuietCommandEcho(const QuietCommandEcho&) = delete;
    QuietCommandEcho& operator=(const QuietCommandEcho&) = delete;

private:
    static void Set(short value) {
        resbuf echo{};
        echo.restype = RTSHORT;
        echo.resval.rint = value;
        acedSetVar(L"CMDECHO", &echo);
    }

    // Kept when the read fails or gives another type, so CMDECHO then ends at 1.
    short oldEcho = 1;
};
