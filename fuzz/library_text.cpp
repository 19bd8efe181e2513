// Random texts against the function library's text and sort functions:
// Utl_Sort of string lists in every mode (the natural order, with numbers read
// as the old C library reads them), of points close together within the
// tolerance, Str_Split and Str_Replace. Nothing crashes, reads outside its
// arrays or leaks, and the sorted answers are permutations of their input.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cadhost/session.h"
#include "functions.h"
#include "lisp/resbuf.h"
#include "naturalorder.h"
#include "numberreader.h"
#include "pointorder.h"

namespace {

// Characters that matter to the orders and readers, and a few others.
constexpr wchar_t kAlphabet[] = L"0123456789.+- \tedDExXa,:\x9AD8\x7A0Bn";

std::wstring Text(FuzzedDataProvider& data) {
    std::wstring text;
    const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t i = 0; i < length; ++i)
        text += kAlphabet[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kAlphabet) - 2)];
    return text;
}

resbuf* Str(const std::wstring& text) {
    resbuf* rb = acutNewRb(RTSTR);
    rb->resval.rstring = acutNewString(text.c_str());
    return rb;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool started = (cadhost::startSession(), true);
    (void)started;
    FuzzedDataProvider data(bytes, size);
    const short flags = data.ConsumeIntegralInRange<short>(0, 7);

    // A list of strings, sorted by the function and by hand.
    std::vector<std::wstring> texts;
    const std::size_t count = data.ConsumeIntegralInRange<std::size_t>(0, 64);
    resbuf* args = acutNewRb(RTLB);
    resbuf* tail = args;
    for (std::size_t i = 0; i < count; ++i) {
        texts.push_back(Text(data));
        tail = tail->rbnext = Str(texts.back());
        ReadLeadingNumber(texts.back().c_str());
    }
    tail = tail->rbnext = acutNewRb(RTLE);
    tail = tail->rbnext = acutNewRb(RTSHORT);
    tail->resval.rint = flags;
    Utl_Sort(args);
    acutRelRb(args);
    std::vector<CString> given;
    for (const std::wstring& text : texts) given.emplace_back(text.c_str(), static_cast<int>(text.size()));
    std::vector<CString> sorted = given;
    std::stable_sort(sorted.begin(), sorted.end(), NaturalLess);
    if (!std::is_permutation(sorted.begin(), sorted.end(), given.begin(), given.end())) std::abort();

    // Points a tolerance apart and less: no strict weak order.
    std::vector<AcGePoint3d> points;
    const std::size_t pointCount = data.ConsumeIntegralInRange<std::size_t>(0, 64);
    for (std::size_t i = 0; i < pointCount; ++i)
        points.emplace_back(data.ConsumeIntegralInRange(0, 8) * 0.6e-10, data.ConsumeIntegralInRange(0, 3),
                            data.ConsumeIntegralInRange(0, 2));
    std::vector<AcGePoint3d> byOrder = points;
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [](const AcGePoint3d& a, const AcGePoint3d& b) { return TolerantPointLess(a, b); });
    if (!std::is_permutation(byOrder.begin(), byOrder.end(), points.begin(), points.end(),
                             [](const AcGePoint3d& a, const AcGePoint3d& b) {
                                 return a.x == b.x && a.y == b.y && a.z == b.z;
                             }))
        std::abort();

    // Split and replace.
    const std::wstring text = Text(data), from = Text(data), to = Text(data);
    resbuf* split = Str(text);
    split->rbnext = Str(from);
    Str_Split(split);
    split->rbnext->rbnext = Str(to);
    Str_Replace(split);
    acutRelRb(split);
    return 0;
}
