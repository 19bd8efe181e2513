#include "dxf/records.h"

#include <algorithm>
#include <initializer_list>

#include "dxf/drawing.h"

namespace cadhost::dxf {

bool isModelled(std::string_view kind, int code) {
    if (code == 0 || code == 5 || code == 105 || code == 330 || code == 100 || code == 102) return true;
    auto in = [code](std::initializer_list<int> codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    if (kind == "LAYER") return in({2, 70, 62, 6, 370});
    if (kind == "STYLE") return in({2, 70, 40, 41, 50, 3, 4});
    if (kind == "LTYPE") return in({2, 3});
    if (kind == "VPORT") return in({2, 12, 22, 40, 41});
    if (kind == "VIEW") return in({2, 10, 20, 40, 41});
    if (kind == "UCS") return in({2, 10, 20, 30, 11, 21, 31, 12, 22, 32});
    if (kind == "DICTIONARY") return in({3, 350, 360});
    if (kind == "GROUP") return in({300, 70, 71, 340});
    if (kind == "IMAGEDEF") return in({1, 10, 20, 30, 11, 21, 31, 90, 280, 281});
    if (kind == "IMAGEDEF_REACTOR") return code == 90;
    return code == 2;  // APPID, DIMSTYLE, BLOCK_RECORD: the name
}

const std::vector<SavedSysVar>& savedSysVars() {
    static const std::vector<SavedSysVar> vars = {
        {L"ANGBASE", 50},   {L"ANGDIR", 70},  {L"AUNITS", 70},  {L"AUPREC", 70},  {L"DIMZIN", 70},
        {L"ELEVATION", 40}, {L"LUNITS", 70},  {L"LUPREC", 70},  {L"OSMODE", 70},  {L"PDMODE", 70},
        {L"PDSIZE", 40},    {L"TEXTSIZE", 40}, {L"THICKNESS", 40}, {L"TILEMODE", 70}, {L"USERI1", 70},
        {L"USERI2", 70},    {L"USERI3", 70},  {L"USERI4", 70},  {L"USERI5", 70},  {L"USERR1", 40},
        {L"USERR2", 40},    {L"USERR3", 40},  {L"USERR4", 40},  {L"USERR5", 40},
    };
    return vars;
}

}  // namespace cadhost::dxf
