#include <gtest/gtest.h>

#include "lispfunctiontable.h"

// The table helpers outside an AutoLISP call: nothing is defined or called.
TEST(LispFunctionTable, OutsideACallNothingIsDispatched) {
    static int calls = 0;
    const LispFunctionEntry table[] = {{L"f", [](resbuf*) { return ++calls; }}};
    DispatchLispFunction(table, 1);
    DefineLispFunctions(table, 1);
    UndefineLispFunctions(table, 1);
    EXPECT_EQ(calls, 0);
}
