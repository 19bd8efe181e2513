#pragma once
// Opening, switching and closing documents as the host's commands do.
#include <string>
#include <vector>

#include "ap/docmanager.h"

namespace cadhost {
// A new empty drawing becomes current; every loaded module gets its
// load-drawing message for it.
AcApDocument* newDocument();
// Unload-drawing messages, then the reactors' documentToBeDestroyed; the last
// remaining document becomes current.
void closeDocument(AcApDocument* doc);
void activateDocument(AcApDocument* doc);
std::vector<AcApDocument*> documents();
}  // namespace cadhost
