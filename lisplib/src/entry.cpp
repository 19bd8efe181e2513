// The module's entry points and its single application object.
#include "ambrelapp.h"

IMPLEMENT_ARX_ENTRYPOINT(CAmbrelApp)
