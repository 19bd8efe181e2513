#pragma once
// Result buffers: the linked value chains that carry AutoLISP arguments and
// results, extended data and selection filters.
#include "base/adesk.h"

using ads_real = double;
using ads_point = ads_real[3];
using ads_name = Adesk::LongPtr[2];
using ads_matrix = ads_real[4][4];

enum { X = 0, Y = 1, Z = 2 };

// Result type codes.
enum : short {
    RTNONE = 5000,
    RTREAL = 5001,
    RTPOINT = 5002,
    RTSHORT = 5003,
    RTANG = 5004,
    RTSTR = 5005,
    RTENAME = 5006,
    RTPICKS = 5007,
    RTORINT = 5008,
    RT3DPOINT = 5009,
    RTLONG = 5010,
    RTVOID = 5014,
    RTLB = 5016,
    RTLE = 5017,
    RTDOTE = 5018,
    RTNIL = 5019,
    RTDXF0 = 5020,
    RTT = 5021,
    RTRESBUF = 5023,
};

// Status codes of the platform's calls.
enum : int {
    RTNORM = 5100,
    RTERROR = -5001,
    RTCAN = -5002,
    RTREJ = -5003,
    RTFAIL = -5004,
    RTKWORD = -5005,
};

union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    ACHAR* rstring;
    Adesk::LongPtr rlname[2];
    Adesk::Int32 rlong;
    Adesk::Int64 mnInt64;
    struct ads_binary {
        short clen;
        char* buf;
    } rbinary;
};

struct resbuf {
    resbuf* rbnext;
    short restype;
    ads_u_val resval;
};

resbuf* acutNewRb(int restype);
int acutRelRb(resbuf* rb);
// Builds a chain from (code, value) pairs ending with 0 (or RTNONE):
// points are passed as ads_real*, strings as const ACHAR*, names as ads_name.
resbuf* acutBuildList(int restype, ...);
// Owned string copy for a result buffer's string field (released by acutRelRb).
ACHAR* acutNewString(const ACHAR* text);
// Frees a string the platform handed out (acutNewString, AcDbEntity::layer...).
void acutDelString(ACHAR*& text);

