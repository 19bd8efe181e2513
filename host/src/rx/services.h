#pragma once
// The host's platform services, as the system registry hands them out.
#include "rx/appmsg.h"

class AcRxDynamicLinker;
class AcEdCommandStack;

namespace cadhost {
AcRxDynamicLinker* hostDynamicLinker();
AcEdCommandStack* hostCommandStack();
// Sends MSG to every loaded module, in load order.
void broadcastToModules(AcRx::AppMsgCode msg);
}  // namespace cadhost
