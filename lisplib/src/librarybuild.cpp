#include "librarybuild.h"

#include "selectsetpacker.h"

void UseLibraryToolkitVariants() { SetSelectionModeAsksPrompts(true); }
