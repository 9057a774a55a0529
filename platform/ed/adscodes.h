// Result codes and the result buffer of the host's editor interface.
#pragma once
#include <cstdint>

// As a status RTNORM and RTNONE are positive and the rest of this group negative. The sign
// matters: -5001 is RTERROR while 5001 is the type code RTREAL.
#define RTNORM 5100
#define RTNONE 5000
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTKWORD (-5005)
#define RTINPUTTRUNCATED (-5008)

// acedInitGet flags.
#define RSG_NONULL 0x0001
#define RSG_NOZERO 0x0002
#define RSG_NONEG 0x0004
#define RSG_OTHER 0x0080

// Result-buffer type codes.
#define RTSHORT 5003
#define RTREAL 5001
#define RTSTR 5005
#define RTLONG 5010
#define RTPOINT 5002
#define RT3DPOINT 5009
#define RTENAME 5006
#define RTPICKS 5007

typedef double ads_real;
typedef ads_real ads_point[3];
typedef int64_t ads_name[2];

// The union members share storage, so a reader has to pick the one that restype tells of.
struct resbuf {
    struct resbuf* rbnext;
    short restype;
    union {
        ads_real rreal;
        ads_real rpoint[3];
        short rint;
        wchar_t* rstring;
        int32_t rlong;
        int64_t rlname[2];
    } resval;
};
