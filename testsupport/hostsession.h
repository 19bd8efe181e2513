#pragma once
// HostSession: a fresh host session for each test, and answers queued as a script gives them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cadhost/session.h"
#include "cadhost/input.h"
#include "cadhost/prompts.h"
#include "cadhost/transcript.h"

// A fresh host session with one empty drawing and an empty transcript.
class HostSession : public ::testing::Test {
protected:
    void SetUp() override {
        cadhost::startSession();
        cadhost::clearTranscript();
        cadhost::clearPromptLog();
    }
    void TearDown() override { cadhost::endSession(); }

    // Queues answers as a script gives them: "" is Enter, "<esc>" is Esc.
    static void answers(std::initializer_list<const wchar_t*> list) {
        for (const wchar_t* a : list) {
            const std::wstring s = a;
            if (s.empty()) cadhost::pushEnter();
            else if (s == L"<esc>") cadhost::pushEsc();
            else cadhost::pushAnswer(s);
        }
    }
};
