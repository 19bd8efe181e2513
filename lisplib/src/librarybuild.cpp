/*
 * Picks this library's toolkit variants: its 2-D polyline reader and a prompting selection mode.
 */
#include "librarybuild.h"

#include "curveroutines.h"
#include "linestring.h"
#include "selectsetpacker.h"

void UseLibraryToolkitVariants() {
    SetLwPolylineFrom2dConverter(LwPolylineFrom2dPolyline);
    SetSelectionModeAsksPrompts(true);
}
