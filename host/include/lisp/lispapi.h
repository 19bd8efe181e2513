#pragma once
// The AutoLISP bridge as the plug-ins see it: defining functions in the
// current document, reading the call, and answering it.
#include "lisp/resbuf.h"

// Defines NAME in the current document for the calling application, with
// function code CODE. RTNORM, or RTERROR when it cannot be defined.
int acedDefun(const ACHAR* name, int code);
int acedUndef(const ACHAR* name, int code);
// The function code of the call being dispatched (RTERROR outside a call).
int acedGetFunCode();
// The argument chain of that call, owned by the host.
resbuf* acedGetArgs();

int acedRetList(const resbuf* rb);
int acedRetInt(int value);
int acedRetReal(ads_real value);
int acedRetPoint(const ads_point pt);
int acedRetStr(const ACHAR* s);
int acedRetName(const ads_name name, int type);
int acedRetNil();
int acedRetT();
int acedRetVoid();
