#pragma once
// Entity names: the AutoLISP names of database objects, valid while their
// database lives. An entity name is (the object's number in its database,
// the database's number); it prints as the object's handle.
#include "base/errorstatus.h"
#include "db/objectid.h"
#include "lisp/resbuf.h"

// eOk, or eInvalidAdsName when the name names no object.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
// eOk, or eNullObjectId.
Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id);
// The entity after NAME in its drawing (the first entity of the working
// drawing when NAME is null or zero), skipping erased ones; RTNORM or RTERROR.
int acdbEntNext(const ads_name name, ads_name result);
// The last entity of the working drawing that is not erased; RTNORM or RTERROR.
int acdbEntLast(ads_name result);
// Registers an application name in the working drawing: RTNORM, or RTERROR
// when the name is empty or already registered.
int acdbRegApp(const ACHAR* appName);
