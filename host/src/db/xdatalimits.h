#pragma once
// The platform's limits on registered application names and extended data.
#include <memory>
#include <vector>

#include "base/errorstatus.h"
#include "lisp/resbuf.h"

namespace cadhost {

// The most bytes an object's extended data may take, and a text item.
constexpr int kMaxXDataBytes = 16383;
constexpr int kMaxXDataTextBytes = 255;

// A symbol name: 1 to 255 characters, none of them a control character or
// one of < > / \ " : ; ? * | , = `.
bool isValidSymbolName(const ACHAR* name);

// eStringTooLong when a text item of CHAIN (groups 1000, 1002, 1003 and
// 1005) takes more than kMaxXDataTextBytes, otherwise eOk.
Acad::ErrorStatus xdataTextStatus(const resbuf* chain);
// eXdataSizeExceeded when the sections together take more than
// kMaxXDataBytes, otherwise eOk.
Acad::ErrorStatus xdataSizeStatus(const std::vector<std::shared_ptr<const resbuf>>& sections);

}  // namespace cadhost
