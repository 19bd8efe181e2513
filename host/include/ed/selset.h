#pragma once
// Selection sets: named sets of entities, each live until freed. A set's
// name is (number, 0); printed, it is "<Selection set: number>".
#include "base/adesk.h"
#include "lisp/resbuf.h"

// With no set: a new set holding ENAME (or nothing when ENAME is null).
// With a set: ENAME is added unless it is a member already; RESULT names the
// set. RTERROR for an unknown set or a name that is not an entity.
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
// RTERROR when ENAME is not in the set.
int acedSSDel(const ads_name ename, const ads_name sname);
int acedSSFree(const ads_name sname);
int acedSSLength(const ads_name sname, Adesk::Int32* length);
// The entity at INDEX; RTERROR out of range.
int acedSSName(const ads_name sname, Adesk::Int32 index, ads_name entity);

// Selects entities into a new set SS. STR names the method ("W", "C" with the
// corners PT1 and PT2; "WP", "CP", "F" with PT1 a chain of points; "X" all;
// "L" the last entity; with a leading "_" or not), and mode flags (":S" one
// find, ":D" duplicates, ":L" no locked layers, ":$" with PT1 pointing at the
// select and remove prompts, "+." and others); without a method the user
// selects. FILTER may be null. RTNORM; RTERROR when nothing was found or the
// request is malformed; RTCAN when the user cancelled.
int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss);
