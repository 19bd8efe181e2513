#include "db/proxy.h"

ACDB_DEFINE_MEMBERS(AcDbProxyObject, AcDbObject)
ACDB_DEFINE_MEMBERS(AcDbProxyEntity, AcDbEntity)
