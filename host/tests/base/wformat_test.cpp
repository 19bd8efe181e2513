/*
 * CString::Format takes wide text for %s and %c, as the platform does.
 */
#include <gtest/gtest.h>

#include "base/cstring.h"

TEST(WideFormat, PercentSTakesWideTextAsOnThePlatform) {
    CString s;
    s.Format(L"图层 %s: %d 个, %.2f, %c", L"等高线", 12, 3.14159, L'米');
    EXPECT_EQ(s, L"图层 等高线: 12 个, 3.14, 米");
}
