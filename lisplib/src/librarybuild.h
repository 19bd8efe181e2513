#pragma once
// The function library's choices among the toolkit's per-module variants.

// Made once when the module starts: the 2-D polyline reader and the selection
// mode strings of this library's build of the toolkit.
void UseLibraryToolkitVariants();
