/*
 * Holds one process-wide queue of scripted answers. The push functions add answers at the back, or
 * a batch at the front, and nextAnswer takes them from the front.
 */
#include <deque>

#include "cadhost/input.h"

namespace cadhost {
namespace {
std::deque<Answer>& queue() {
    static std::deque<Answer> q;
    return q;
}
const Answer kEsc{};
}  // namespace

void pushAnswer(std::wstring text, int line) { queue().push_back({Answer::Kind::Text, std::move(text), line}); }
void pushEnter(int line) { queue().push_back({Answer::Kind::Enter, {}, line}); }
void pushEsc(int line) { queue().push_back({Answer::Kind::Esc, {}, line}); }

void pushAnswersFront(const std::vector<Answer>& answers) {
    queue().insert(queue().begin(), answers.begin(), answers.end());
}

Answer nextAnswer() {
    // An empty queue yields the default-built kEsc answer instead of failing.
    if (queue().empty()) return kEsc;
    Answer a = std::move(queue().front());
    queue().pop_front();
    return a;
}

bool inputPending() { return !queue().empty(); }
void clearInput() { queue().clear(); }
}  // namespace cadhost
