#include "dxf/records.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <numbers>

#include "dxf/drawing.h"
#include "dxf/dxfpairs.h"

namespace cadhost::dxf {

int handleCodeOf(std::string_view kind) { return kind == "DIMSTYLE" ? 105 : 5; }

namespace {
// One factor each way, so that no finite angle overflows on the way.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
}  // namespace

double radiansOf(double degrees) { return degrees * kRadiansPerDegree; }

namespace {
// The shortest decimal text of degrees that reads back as RADIANS, or empty.
std::string shortestDegrees(double radians) {
    const double degrees = radians * kDegreesPerRadian;
    char buf[40];
    for (int digits = 1; digits <= 17; ++digits) {
        // DEGREES to so many digits, written as briefly as it reads back.
        auto r = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::general, digits);
        double rounded = 0.0;
        if (!parseReal(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), rounded) ||
            radiansOf(rounded) != radians)
            continue;
        r = std::to_chars(buf, buf + sizeof buf, rounded);
        return std::string(buf, r.ptr);
    }
    return {};
}
}  // namespace

std::string handleText(unsigned long long handle) {
    char buf[20];
    const auto r = std::to_chars(buf, buf + sizeof buf, handle, 16);
    std::string text(buf, r.ptr);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string degreesText(double radians) {
    std::string text = shortestDegrees(radians);
    if (text.empty()) {
        // No decimal degrees read back as exactly these radians: the nearest
        // that do, so that a second save writes the same.
        char buf[40];
        auto r = std::to_chars(buf, buf + sizeof buf, radians * kDegreesPerRadian);
        double back = 0.0;
        parseReal(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), back);
        text = shortestDegrees(radiansOf(back));
        if (text.empty()) text.assign(buf, r.ptr);
    }
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

bool isModelled(std::string_view kind, int code) {
    if (code == 0 || code == handleCodeOf(kind) || code == 330 || code == 100 || code == 102) return true;
    auto in = [code](std::initializer_list<int> codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // A layer's and a style's flags are kept whole: the writer writes its
    // own bits with the others as read.
    if (kind == "LAYER") return in({2, 62, 6, 370});
    if (kind == "STYLE") return in({2, 40, 41, 50, 3, 4});
    if (kind == "LTYPE") return in({2, 3});
    if (kind == "VPORT") return in({2, 12, 22, 40, 41});
    if (kind == "VIEW") return in({2, 10, 20, 40, 41});
    if (kind == "UCS") return in({2, 10, 20, 30, 11, 21, 31, 12, 22, 32});
    if (kind == "DICTIONARY") return in({3, 350, 360});
    // A group's unnamed flag is kept as read (a new group's follows its name).
    if (kind == "GROUP") return in({300, 71, 340});
    if (kind == "IMAGEDEF") return in({1, 10, 20, 30, 90, 280});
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
