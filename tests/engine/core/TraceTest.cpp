// The trace channel and the engine's lines on it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/PreferenceStore.h"

namespace {

class TraceLines {
public:
    TraceLines() : m_id(engine::Trace::Subscribe([this](const std::string& line) { lines.push_back(line); })) {}
    ~TraceLines() { engine::Trace::Unsubscribe(m_id); }
    std::vector<std::string> lines;

private:
    engine::Trace::ListenerId m_id;
};

TEST(TraceTest, EverySavedValueWrittenIsOneLineWithTheValueAsStored) {
    auto store = engine::PreferenceStore::OpenInMemory();
    engine::LogCapture log;  // the refused write's error stays out of the test output
    TraceLines trace;
    store->SetInt("stage_id", 2);
    store->SetFloat("volume", 0.25f);
    store->SetString("skins", "AAEAAAD/////");
    store->SetFloat("broken", std::nanf(""));  // refused: nothing was written, so no line
    store->DeleteKey("volume");                // not a write of a value
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"save stage_id = 2", "save volume = 0.25", "save skins = AAEAAAD/////"}));
}

TEST(TraceTest, AListenerHearsLinesOnlyWhileSubscribed) {
    std::vector<std::string> heard;
    engine::Trace::ListenerId id = engine::Trace::Subscribe([&](const std::string& line) { heard.push_back(line); });
    engine::Trace::WriteFormat(engine::Trace::kSceneLoadFormat, "InGame");
    engine::Trace::Unsubscribe(id);
    engine::Trace::WriteFormat(engine::Trace::kSceneReadyFormat, "InGame");
    EXPECT_EQ(heard, std::vector<std::string>{"scene load InGame"});
    EXPECT_FALSE(engine::Trace::HasListeners());
}

}  // namespace
