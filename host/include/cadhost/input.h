#pragma once
// The input queue: answers to prompts as a user types them. An empty queue
// answers like Esc, so no prompt loop can wait for ever.
#include <string>
#include <vector>

namespace cadhost {

struct Answer {
    enum class Kind { Text, Enter, Esc };
    Kind kind = Kind::Esc;
    std::wstring text;
    int line = 0;  // script line the answer came from, 0 when not from a script
};

void pushAnswer(std::wstring text, int line = 0);
void pushEnter(int line = 0);
void pushEsc(int line = 0);
// Puts ANSWERS, in their order, before everything queued.
void pushAnswersFront(const std::vector<Answer>& answers);
// Takes the next answer; Esc when the queue is empty.
Answer nextAnswer();
bool inputPending();
void clearInput();

}  // namespace cadhost
