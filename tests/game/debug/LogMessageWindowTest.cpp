/*
 * Drives the debug log viewer and checks what it lists, how it colours text and which of its views
 * is open. LogWorld sets up an open window and gives the tests its lines and views. Messages go
 * straight to UpdateLogText, or through engine::Log where the capture itself is tested. The window
 * remembers the stack traces of red messages, so each test, and each case in a loop, starts with a
 * world of its own.
 */
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTypes.h"
#include "game/debug/LogMessageNode.h"
#include "game/debug/LogMessageWindow.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogKind;

const glm::vec4 kRed{1, 0, 0, 1};
// The colour that a yellow tag gives, which is not a pure (1, 1, 0). Glyph colours are compared
// exactly, so every digit counts.
const glm::vec4 kYellow{1, 0.92f, 0.016f, 1};

// The real log viewer template, initialised and open on its list.
struct LogWorld : testsupport::UiWorld {
    // Types are registered before Instantiate so that the template's game components can be
    // created and then found by GetComponent. Initialize comes before Show, as messages are
    // captured only from then on.
    LogWorld() {
        game::RegisterGameTypes(engine);
        root = engine.Instantiate("Debug/LogMessageWindow");
        window = root->GetComponent<game::LogMessageWindow>();
        list = root->Find("Window/LogList")->GetComponent<game::RecyclingScrollContent>();
        stackTraceText = root->Find("Window/StackTrace/Text")->GetComponent<engine::TextLabel>();
        window->Initialize();
        window->Show();
        engine.RunFrame();
    }
    // at() throws for a line that is not in the list. The cast is unchecked and relies on the list
    // holding LogMessageNode items.
    game::LogMessageNode* Node(std::size_t index) const {
        return static_cast<game::LogMessageNode*>(list->Items().at(index).Get());
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < list->Items().size(); ++i) lines.push_back(Node(i)->NodeData()->Text);
        return lines;
    }
    bool Active(const char* path) const { return root->Find(path)->ActiveInHierarchy(); }
    // The list, the stack trace, or neither.
    std::string View() const {
        // Tested first because a closed window makes both of its views inactive in the hierarchy
        // too, whichever was open.
        if (!Active("Window")) return "closed";
        if (Active("Window/LogList") && !Active("Window/StackTrace")) return "list";
        if (!Active("Window/LogList") && Active("Window/StackTrace")) return "stack trace";
        return "both";
    }
    // A tap on the middle of a line of the list, as a finger would.
    void TapLine(std::size_t index) {
        engine.RunFrame();  // lay the new lines out
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre of the line.
        auto corners = Node(index)->Owner().GetComponent<engine::LayoutRect>()->WorldCorners();
        Tap((corners[0] + corners[2]) * 0.5f);
    }

    engine::SceneObject* root = nullptr;
    game::LogMessageWindow* window = nullptr;
    game::RecyclingScrollContent* list = nullptr;
    engine::TextLabel* stackTraceText = nullptr;
};

TEST(LogMessageWindow, ColoursALineAndItsStackTraceByTheMessagesKind) {
    struct Case {
        LogKind kind;
        std::string line;
        std::string trace;
    };
    const Case cases[] = {
        {LogKind::Log, "started", "at A"},
        {LogKind::Warning, "<color=yellow>started</color>", "<color=yellow>at A</color>"},
        {LogKind::Error, "<color=red>started</color>", "<color=red>at A</color>"},
        {LogKind::Assert, "<color=red>started</color>", "<color=red>at A</color>"},
        {LogKind::Exception, "<color=red>started</color>", "<color=red>at A</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::LogKindName(c.kind));
        // A world per case is needed: Error, Assert and Exception share the trace "at A", and in a
        // single window the second and third would be filtered as repeats.
        LogWorld world;
        world.window->UpdateLogText("started", "at A", c.kind);
        ASSERT_EQ(world.list->ItemCount(), 1);
        EXPECT_EQ(world.Node(0)->NodeData()->Text, c.line);
        EXPECT_EQ(world.Node(0)->NodeData()->StackTrace, c.trace);
    }
}

TEST(LogMessageWindow, TheLinesLabelDrawsWarningsYellowErrorsRedAndLogsUntagged) {
    LogWorld world;
    world.window->UpdateLogText("plain", "", LogKind::Log);
    world.window->UpdateLogText("careful", "", LogKind::Warning);
    world.window->UpdateLogText("broken", "", LogKind::Error);
    world.engine.RunFrame();
    auto glyphs = [&](std::size_t line) {
        return world.Node(line)->Owner().Find("Text")->GetComponent<engine::TextLabel>()->Glyphs();
    };
    // One glyph per visible letter: plain has 5, careful 7 and broken 6.
    ASSERT_EQ(glyphs(0).size(), 5u);
    EXPECT_FALSE(glyphs(0)[0].tagged);
    ASSERT_EQ(glyphs(1).size(), 7u);  // the tags are not drawn as text
    EXPECT_EQ(glyphs(1)[0].tagColor, kYellow);
    ASSERT_EQ(glyphs(2).size(), 6u);
    EXPECT_EQ(glyphs(2)[0].tagColor, kRed);
}

TEST(LogMessageWindow, RedMessagesWithAStackTraceSeenBeforeAreListedOnceOthersAlways) {
    struct Message {
        LogKind kind;
        const char* text;
        const char* trace;
    };
    struct Case {
        const char* name;
        std::vector<Message> messages;
        std::vector<std::string> lines;
    };
    // The stack trace alone decides what is a repeat, and only for red kinds: "second" is dropped
    // although its text and kind differ, and an empty trace counts like any other. Warnings and
    // logs are not filtered and do not record their trace, so the error after a warning at A is
    // still listed. A message without text is dropped without its trace being recorded, which lets
    // the next error at A through.
    const Case cases[] = {
        {"an error twice from one place",
         {{LogKind::Error, "e", "at A"}, {LogKind::Error, "e", "at A"}},
         {"<color=red>e</color>"}},
        {"a warning twice from one place",
         {{LogKind::Warning, "w", "at A"}, {LogKind::Warning, "w", "at A"}},
         {"<color=yellow>w</color>", "<color=yellow>w</color>"}},
        {"two different errors with one stack trace",
         {{LogKind::Error, "first", "at A"}, {LogKind::Exception, "second", "at A"}},
         {"<color=red>first</color>"}},
        {"two errors without a stack trace",
         {{LogKind::Error, "first", ""}, {LogKind::Assert, "second", ""}},
         {"<color=red>first</color>"}},
        {"errors from two places",
         {{LogKind::Error, "e", "at A"}, {LogKind::Error, "e", "at B"}},
         {"<color=red>e</color>", "<color=red>e</color>"}},
        {"a log line twice, and an error after a warning of the same trace",
         {{LogKind::Log, "l", "at A"},
          {LogKind::Log, "l", "at A"},
          {LogKind::Warning, "w", "at A"},
          {LogKind::Error, "e", "at A"}},
         {"l", "l", "<color=yellow>w</color>", "<color=red>e</color>"}},
        {"a message without text",
         {{LogKind::Error, "", "at A"}, {LogKind::Error, "e", "at A"}},
         {"<color=red>e</color>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogWorld world;
        for (const Message& m : c.messages) world.window->UpdateLogText(m.text, m.trace, m.kind);
        EXPECT_EQ(world.Lines(), c.lines);
    }
}

TEST(LogMessageWindow, CapturesTheEngineLogOnlyOnceInitialisedAndListsARepeatedErrorOnce) {
    // LogWorld would not do here, as its constructor already initialises the window.
    testsupport::UiWorld plain;
    game::RegisterGameTypes(plain.engine);
    engine::SceneObject* root = plain.engine.Instantiate("Debug/LogMessageWindow");
    auto* list = root->Find("Window/LogList")->GetComponent<game::RecyclingScrollContent>();
    engine::Log::Info("before initialising");
    EXPECT_EQ(list->ItemCount(), 0);

    root->GetComponent<game::LogMessageWindow>()->Initialize();
    // The loop sends both errors from the same source line, so the second is a repeat. Both
    // warnings are listed, which makes 1 + 2 = 3 lines.
    for (int i = 0; i < 2; ++i) engine::Log::Error("the same place");  // one stack trace
    for (int i = 0; i < 2; ++i) engine::Log::Warning("a warning");
    EXPECT_EQ(list->ItemCount(), 3);
}

TEST(LogMessageWindow, ResetEmptiesTheListAndStackTraceButKeepsFilteringErrorsSeenBefore) {
    LogWorld world;
    world.window->UpdateLogText("e", "at A", LogKind::Error);
    // Puts text in the stack trace view so that the reset has something to clear.
    world.window->ShowStackTrace("<color=red>at A</color>");
    world.window->OnClickResetButton();
    world.engine.RunFrame();
    EXPECT_EQ(world.list->ItemCount(), 0);
    EXPECT_TRUE(world.list->Items().empty());
    EXPECT_EQ(world.stackTraceText->Text(), "");

    // The trace was recorded before the reset, so this error stays out. The warning with the same
    // trace is listed, which shows that the window still takes messages.
    world.window->UpdateLogText("e", "at A", LogKind::Error);
    world.window->UpdateLogText("w", "at A", LogKind::Warning);
    EXPECT_EQ(world.Lines(), (std::vector<std::string>{"<color=yellow>w</color>"}));
}

TEST(LogMessageWindow, TappingALineShowsItsStackTraceAndBackOrShowReturnToTheList) {
    LogWorld world;
    world.window->UpdateLogText("first", "at A", LogKind::Log);
    world.window->UpdateLogText("second", "at B\nat C", LogKind::Exception);
    EXPECT_EQ(world.View(), "list");

    world.TapLine(1);
    EXPECT_EQ(world.View(), "stack trace");
    // One pair of colour tags spans the whole trace, line break included.
    EXPECT_EQ(world.stackTraceText->Text(), "<color=red>at B\nat C</color>");

    world.window->OnClickBackButton();
    EXPECT_EQ(world.View(), "list");
    world.TapLine(0);
    EXPECT_EQ(world.stackTraceText->Text(), "at A");
    world.window->Show();  // opens on the list whatever was shown
    EXPECT_EQ(world.View(), "list");
    world.window->Hide();
    EXPECT_EQ(world.View(), "closed");
}

TEST(LogMessageWindow, InitialiseGivesTheStackTraceTheCanvasWidthLessTheMargin) {
    LogWorld world;
    world.engine.RunFrame();
    auto* rect = world.stackTraceText->Owner().GetComponent<engine::LayoutRect>();
    // 540 is the width of the canvas that UiWorld makes by default.
    EXPECT_FLOAT_EQ(rect->Size().x, 540.0f - game::LogMessageWindow::Spacing);
}

}  // namespace
