// The module's entry points and its single application object.
#include "terravaleapp.h"

IMPLEMENT_ARX_ENTRYPOINT(CTerravaleApp)
