#pragma once
// LoadedModule: a plug-in loaded for a test; a refusal fails the test with
// the host's reason.
#include <gtest/gtest.h>

#include <string>

#include "cadhost/modules.h"

inline cadhost::Module* LoadedModule(const std::string& path) {
    std::wstring error;
    cadhost::Module* module = cadhost::loadModule(path, error);
    EXPECT_NE(module, nullptr) << std::string(error.begin(), error.end());
    return module;
}
