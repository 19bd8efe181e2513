#pragma once
// Loading the platform's raster-image object enabler through its dynamic linker.

// Asks the dynamic linker, when the system registry has one, to load
// "acISMobj19.dbx"; the platform reports a failure itself.
void LoadImageEnabler();
