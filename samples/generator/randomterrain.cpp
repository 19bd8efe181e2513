// random_terrain: a drawing of randomly scattered spot heights and a script
// that asks GETZ_T2 and GetZ for elevations all over it. The files are the
// same on every run and on every build, so that builds can be compared by
// what they answer.
//
//   random_terrain DRAWING.dxf SCRIPT.scr [SPOT_HEIGHTS]
//
// Layer "TERRAIN": the spot heights, circles whose centres stand at their
// elevation, far from the origin as survey coordinates are. Layer "ZH": a
// station line across the sheet.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr double kOriginX = 500000.0, kOriginY = 3400000.0, kSize = 1000.0, kRadius = 0.5;

// The shortest text that reads back as the same number.
std::string Number(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Numbers in [0, 1) from the engine's bits alone, which the standard fixes.
class Scatter {
public:
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }
    double X() { return kOriginX + kSize * Unit(); }
    double Y() { return kOriginY + kSize * Unit(); }

private:
    std::mt19937_64 engine_{20261214};
};

// A number as AutoLISP reads a real.
std::string Real(double v) {
    const std::string s = Number(v);
    return s.find_first_of(".e") == std::string::npos ? s + ".0" : s;
}

void Group(std::ofstream& out, int code, const std::string& value) { out << code << '\n' << value << '\n'; }

}  // namespace

int main(int argc, char** argv) {
    int count = 100000;
    if (argc == 4) count = std::atoi(argv[3]);
    if ((argc != 3 && argc != 4) || count < 3) {
        std::fputs("usage: random_terrain DRAWING.dxf SCRIPT.scr [SPOT_HEIGHTS, at least 3]\n", stderr);
        return 2;
    }
    Scatter scatter;
    std::ofstream drawing(argv[1], std::ios::binary);
    Group(drawing, 0, "SECTION");
    Group(drawing, 2, "ENTITIES");
    double firstX = 0, firstY = 0;
    for (int i = 0; i < count; ++i) {
        const double x = scatter.X(), y = scatter.Y(), z = 100.0 + 50.0 * scatter.Unit();
        if (i == 0) firstX = x, firstY = y;
        Group(drawing, 0, "CIRCLE");
        Group(drawing, 8, "TERRAIN");
        Group(drawing, 10, Number(x));
        Group(drawing, 20, Number(y));
        Group(drawing, 30, Number(z));
        Group(drawing, 40, Number(kRadius));
    }
    const double lineY0 = kOriginY + 0.4 * kSize, lineY1 = kOriginY + 0.6 * kSize;
    Group(drawing, 0, "LINE");
    Group(drawing, 8, "ZH");
    for (auto [code, value] : {std::pair{10, kOriginX + 10.0}, {20, lineY0}, {30, 0.0},
                               {11, kOriginX + kSize - 10.0}, {21, lineY1}, {31, 0.0}})
        Group(drawing, code, Number(value));
    Group(drawing, 0, "ENDSEC");
    Group(drawing, 0, "EOF");

    std::ofstream script(argv[2], std::ios::binary);
    // GETZ_T2: the terrain layer picked on the first spot height's circle,
    // labels at scattered points, then every 20 m along the station line.
    script << "GETZ_T2\n\n" << Number(firstX + kRadius) << ',' << Number(firstY) << "\n\n";
    for (int i = 0; i < 100; ++i) script << Number(scatter.X()) << ',' << Number(scatter.Y()) << '\n';
    script << "b\n" << Number(kOriginX + kSize / 2) << ',' << Number((lineY0 + lineY1) / 2) << "\n\n\n";
    // GetZ: elevations at scattered points, labelled.
    script << "(GetZ '(";
    for (int i = 0; i < 2000; ++i) script << (i ? " (" : "(") << Real(scatter.X()) << ' ' << Real(scatter.Y()) << ')';
    script << ") 1 '(" << Real(kOriginX) << ' ' << Real(kOriginY) << " 0.0) '(" << Real(kOriginX + kSize) << ' '
           << Real(kOriginY + kSize) << " 0.0) \"TERRAIN\" 1.0)\n";
    return drawing && script ? 0 : 1;
}
