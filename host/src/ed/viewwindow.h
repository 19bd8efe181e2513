#pragma once
// The view a drawing's system variables describe: centred at VIEWCTR,
// VIEWSIZE high, as wide as the screen's shape (SCREENSIZE) makes it. Every
// part of the host that needs the view's rectangle or scale asks here.
#include "cadhost/view.h"
#include "ed/sysvartable.h"

namespace cadhost {

// The screen's width over its height; false for a screen without size.
bool screenAspect(const SysVarTable& vars, double& aspect);
// The view VARS describe; as wide as high on a screen without size.
ViewChange viewOf(const SysVarTable& vars);

}  // namespace cadhost
