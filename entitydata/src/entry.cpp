// The module's entry points and its single application object.
#include "quenbyapp.h"

IMPLEMENT_ARX_ENTRYPOINT(CQuenbyApp)
