#pragma once
// The plug-in's elevation labels: a circle and a text bound in a group so described.
#include "base/adesk.h"

inline constexpr ACHAR kLabelGroupDescription[] = L"gcd";
