/*
 * Checks the per-drawing terrain record: its defaults, the map-scale and point-radius prompts, and
 * that each drawing gets its own record. Each prompt case clears the scripted input and the
 * transcript first, then scripts its answers, so no case sees what an earlier one typed or
 * printed.
 */
#include <gmock/gmock.h>

#include "cadhost/documents.h"
#include "docdata.h"
#include "hostsession.h"
#include "terrainstatus.h"

using namespace cadhost;

namespace {

class TerrainSettings : public HostSession {};

TEST_F(TerrainSettings, ANewDrawingStartsWithTheDefaults) {
    const CDocData& d = DocVars().docData();
    EXPECT_EQ(d.m_scale, 0);
    EXPECT_EQ(d.m_pointRadius, 0.0);
    EXPECT_EQ(d.m_textHeight, 1.0);
    EXPECT_TRUE(d.m_terrainLayer.IsEmpty());
}

TEST_F(TerrainSettings, MapScale) {
    struct Case {
        const char* name;
        std::initializer_list<const wchar_t*> typed;
        int status;
        int scale;
        size_t questions;
    };
    const Case cases[] = {
        {"Enter takes 1000", {L""}, 0, 1000, 0},
        {"a common scale", {L"500"}, 0, 500, 0},
        {"uncommon confirmed", {L"1500", L"Y"}, 0, 1500, 1},
        {"uncommon refused, asked again", {L"1500", L"N", L"1500", L"", L"2000"}, 0, 2000, 2},
        {"keywords come back as spelled in the list", {L"1500", L"y"}, 0, 1500, 1},
        {"zero and negatives refused by the input check", {L"0", L"-50", L"200"}, 0, 200, 0},
        {"cancelled", {L"<esc>"}, kCancelled, 0, 0},
        {"cancelled at the question", {L"1500", L"<esc>"}, kCancelled, 0, 1},
    };
    for (const Case& c : cases) {
        clearInput();
        clearTranscript();
        answers(c.typed);
        CDocData d;
        EXPECT_EQ(AskMapScale(d), c.status) << c.name;
        EXPECT_EQ(d.m_scale, c.scale) << c.name;
        size_t questions = 0;
        // Counts the times the uncommon-scale question appears; stepping past each hit keeps a
        // match from being counted twice, so the refused case that types 1500 twice counts 2.
        for (size_t at = 0; (at = transcript().find(L"不是常用的比例尺", at)) != std::wstring::npos; ++at) ++questions;
        EXPECT_EQ(questions, c.questions) << c.name;
    }
    // Only the last case's prompts remain here, and it typed 1500, so the question names 1:1500
    // with N as the default.
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"确认使用 1:1500 作为比例尺?(Y or N)<N>"));
}

TEST_F(TerrainSettings, PointRadius) {
    struct Case {
        const wchar_t* typed;
        int status;
        double radius;
    };
    for (const Case& c : {Case{L"", 0, 0.15}, Case{L"0", kCancelled, -1}, Case{L"0.001", 0, 0.001}, Case{L"5", 0, 5.0}, Case{L"5.5", kCancelled, -1},
                          Case{L"<esc>", kCancelled, -1}}) {
        clearInput();
        clearTranscript();
        answers({c.typed});
        CDocData d;
        // Starts from -1 so that a cancelled case can show the radius was left untouched.
        d.m_pointRadius = -1;
        EXPECT_EQ(AskPointRadius(d), c.status) << c.typed;
        EXPECT_DOUBLE_EQ(d.m_pointRadius, c.radius) << c.typed;
        // Typed values outside (0, 5], such as 0 and 5.5, cancel with the range message; escape
        // cancels without it.
        if (c.status == kCancelled && c.typed != std::wstring(L"<esc>")) {
            EXPECT_THAT(transcript(), ::testing::HasSubstr(L"\n输入值应大于 0.0000 且不大于 5.0000"));
        }
    }
}

TEST_F(TerrainSettings, EachDrawingKeepsItsOwnRecord) {
    DocVars().docData().m_scale = 500;
    newDocument();
    // Opening a new drawing gives a fresh record, so the 500 set on the previous drawing does not
    // carry over.
    EXPECT_EQ(DocVars().docData().m_scale, 0);
}

}  // namespace
