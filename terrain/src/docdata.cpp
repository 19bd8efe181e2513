#include "docdata.h"

AcApDataManager<CDocData>& DocVars() {
    static AcApDataManager<CDocData> store;
    return store;
}
