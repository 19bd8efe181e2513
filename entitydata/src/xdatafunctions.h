#pragma once
// The entity-data plug-in's AutoLISP functions: one value of extended data
// per application, written and read back.
#include "db/entity.h"
#include "lisp/resbuf.h"

// (Ent_setXData entity application value): stores the value (a real, a 2-D
// or 3-D point, a short, a string or a long) as the application's only item,
// registering the application when needed. T when written; nil for a bad
// call or a refused write; no value when the entity cannot be opened.
int Ent_setXData(resbuf* args);
// (Ent_getXData entity application): the list of (application value) of the
// entity's extended data, the application stored last first; an empty
// application name asks for every application. Nil for a bad call or no
// data; no value when the entity cannot be opened.
int Ent_getXData(resbuf* args);

// A copy of ENTITY's extended data for APPLICATION, or of every application
// when the name is empty; null for a null entity or when there is none. The
// caller releases the chain.
resbuf* GetEntityXData(const AcDbEntity* entity, const ACHAR* application);
