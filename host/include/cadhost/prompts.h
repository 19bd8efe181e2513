#pragma once
// The prompts asked so far, with the input control that was in force.
#include <string>
#include <vector>

namespace cadhost {
struct PromptRecord {
    std::wstring prompt;
    int bits = 0;
    std::wstring keywords;
};
const std::vector<PromptRecord>& promptLog();
void clearPromptLog();
}  // namespace cadhost
