#pragma once
#include <gtest/gtest.h>

#include "cadhost/session.h"
#include "cadhost/transcript.h"

// A fresh host session with one empty drawing and an empty transcript.
class HostSession : public ::testing::Test {
protected:
    void SetUp() override {
        cadhost::startSession();
        cadhost::clearTranscript();
    }
    void TearDown() override { cadhost::endSession(); }
};
