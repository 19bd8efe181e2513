/*
 * Defines the one shared default tolerance object held by the geometry context.
 */
#include "ge/context.h"

AcGeTol AcGeContext::gTol;
