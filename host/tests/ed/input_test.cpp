/*
 * Checks the queue that user prompts read their answers from, and the script runner built on it.
 * Pushed answers come back in order, and once the queue is empty every read gets Esc. A script
 * drops comments and blank lines, joins a Lisp form that spans lines, and stops at the first line
 * that fails, reporting that line's number and error.
 */
#include "cadhost/input.h"
#include "cadhost/script.h"
#include "hostsession.h"

using namespace cadhost;

namespace {

TEST(InputQueue, AnswersInOrderThenEscForEver) {
    clearInput();
    pushAnswer(L"12");
    pushEnter();
    EXPECT_EQ(nextAnswer().text, L"12");
    EXPECT_EQ(nextAnswer().kind, Answer::Kind::Enter);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nextAnswer().kind, Answer::Kind::Esc);
    EXPECT_FALSE(inputPending());
}

class Scripts : public HostSession {};

TEST_F(Scripts, CommentsBlankLinesEscapeAndMultiLineForms) {
    ScriptResult r = runScript(L"; a comment\n(setq a (list 1\n 2)) ; trailing\n\n<esc>\n\"not a comment; here\"\n");
    EXPECT_FALSE(r.ok);  // the last line is no command
    EXPECT_EQ(r.line, 6);
    EXPECT_EQ(transcript(),
              L"\nCommand: (setq a (list 1\n2))\n(1 2)\nCommand: *Cancel*\nCommand: \"not a comment; here\""
              L"\nUnknown command \"\"not a comment; here\"\".  Press F1 for help.");
}

TEST_F(Scripts, StopsAtTheFirstLispErrorWithItsLine) {
    ScriptResult r = runScript(L"(setq a 1)\n(nosuch)\n(setq b 2)\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.error, L"no function definition: NOSUCH");
    EXPECT_FALSE(inputPending());
}

}  // namespace
