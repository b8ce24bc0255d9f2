// Phone-style input and life-cycle events, fed to the router as synthetic SDL events: no display needed.
#include "engine/platform/SdlEventRouter.h"

#include "engine/engine/Engine.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::PointerPhase;

// The window's size, then the size of its drawable in pixels. They are equal here, so a touch at x
// 0.5 lands on pixel 270.
constexpr engine::SdlEventRouter::Geometry kScreen{{540, 960}, {540, 960}};
constexpr SDL_TouchID kTouchScreen = 7;

// SDL gives finger positions as fractions of the window, with y growing downwards, so y 0.25 is a
// quarter of the way from the top. Values outside 0 to 1 are put in as they are, which the test of
// a finger leaving the window relies on.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = kTouchScreen;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// For events whose type says everything, such as the application life-cycle ones.
SDL_Event Plain(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event Window(Uint8 windowEvent) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    return event;
}

// The part of a pointer event that the tests compare, copied out so that it does not depend on the
// input's own list after the next frame.
struct Seen {
    PointerPhase phase;
    glm::vec2 positionPixels;
};

// Records the application hooks it hears.
class PauseListener : public engine::Component {
public:
    // Not owned. It has to be set before a pause or resume reaches the component, as the hook
    // writes straight through it.
    std::vector<bool>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused); }
};

class SdlEventRouterTest : public ::testing::Test {
protected:
    SdlEventRouterTest() : engine(testing_support::MakeEngine(assets.Root())) {}

    // Routes the events, runs a frame, and returns the pointer events that frame saw.
    std::vector<Seen> Frame(const std::vector<SDL_Event>& events, const engine::SdlEventRouter::Geometry& geometry = kScreen) {
        // All events go in before the frame runs, so those of one call count as arriving within
        // the same frame.
        for (const SDL_Event& event : events) router.Route(*engine, event, geometry);
        engine->RunFrame();
        std::vector<Seen> seen;
        for (const auto& event : engine->GetInput().PointerEvents()) seen.push_back({event.phase, event.positionPixels});
        return seen;
    }

    // Declared before the engine, so the directory exists when the engine is made and is removed
    // only after the engine is gone.
    testing_support::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    engine::SdlEventRouter router;
};

// A wrong count ends this helper, which keeps the loop within both lists, but the calling test
// goes on. Positions may differ by a thousandth of a pixel, since they come from float
// multiplication.
void ExpectSeen(const std::vector<Seen>& seen, const std::vector<Seen>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].phase, expected[i].phase) << "event " << i;
        EXPECT_NEAR(seen[i].positionPixels.x, expected[i].positionPixels.x, 1e-3f) << "event " << i;
        EXPECT_NEAR(seen[i].positionPixels.y, expected[i].positionPixels.y, 1e-3f) << "event " << i;
    }
}

TEST_F(SdlEventRouterTest, AFingerInNormalisedCoordinatesBecomesThePointerInPixelsFromTheBottomLeft) {
    // x is 0.5 * 540 = 270. y is turned over to count from the bottom: (1 - 0.25) * 960 = 720.
    ExpectSeen(Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f)}), {{PointerPhase::Down, {270, 720}}});
    EXPECT_TRUE(engine->GetInput().PointerHeld());
    ExpectSeen(Frame({Finger(SDL_FINGERMOTION, 1, 0.25f, 0.75f)}), {{PointerPhase::Move, {135, 240}}});
    ExpectSeen(Frame({Finger(SDL_FINGERUP, 1, 0.25f, 0.75f)}), {{PointerPhase::Up, {135, 240}}});
    EXPECT_FALSE(engine->GetInput().PointerHeld());
}

TEST_F(SdlEventRouterTest, ADrawableLargerThanTheWindowScalesTouchesToItsPixels) {
    const engine::SdlEventRouter::Geometry highDensity{{540, 960}, {1080, 1920}};
    // The drawable is twice the window each way, so the same touch gives 0.5 * 1080 = 540 and 0.75
    // * 1920 = 1440.
    ExpectSeen(Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f)}, highDensity), {{PointerPhase::Down, {540, 1440}}});
}

TEST_F(SdlEventRouterTest, ASecondFingerIsNotSeenWhileTheFirstHoldsThePointer) {
    // With multi-touch off, one finger owns the pointer until it lifts.
    engine->GetInput().SetMultiTouchEnabled(false);
    Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    ExpectSeen(Frame({Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f),
                      Finger(SDL_FINGERUP, 2, 0.2f, 0.2f)}),
               {});
    EXPECT_TRUE(engine->GetInput().PointerHeld()) << "the second finger's lift released the first";
    ExpectSeen(Frame({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)}), {{PointerPhase::Up, {270, 480}}});
    // Once the pointer is free, the next finger takes it.
    ExpectSeen(Frame({Finger(SDL_FINGERDOWN, 3, 0.0f, 1.0f)}), {{PointerPhase::Down, {0, 0}}});
}

TEST_F(SdlEventRouterTest, AFingerThatLeavesTheWindowIsHeldAtItsEdgeAndStillLifts) {
    Frame({Finger(SDL_FINGERDOWN, 1, 0.9f, 0.1f)});
    // 1.4 is held to 1 and -0.3 to 0, which gives 1 * 540 = 540 and (1 - 0) * 960 = 960, the top
    // right corner.
    ExpectSeen(Frame({Finger(SDL_FINGERMOTION, 1, 1.4f, -0.3f)}), {{PointerPhase::Move, {540, 960}}});
    // A lift outside the window must not be dropped, or the pointer would stay held with no finger
    // on the screen.
    ExpectSeen(Frame({Finger(SDL_FINGERUP, 1, 1.6f, -0.5f)}), {{PointerPhase::Up, {540, 960}}});
    EXPECT_FALSE(engine->GetInput().PointerHeld());
}

TEST_F(SdlEventRouterTest, MouseEventsThatSdlMadeFromTouchesAreNotCountedTwice) {
    // A left press marked with SDL_TOUCH_MOUSEID, which is how SDL labels the mouse events it
    // makes from touches. Taken for a real mouse, it could put a second press into the frame.
    SDL_Event mouse{};
    mouse.button.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.button.button = SDL_BUTTON_LEFT;
    ExpectSeen(Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), mouse}), {{PointerPhase::Down, {270, 480}}});
}

TEST_F(SdlEventRouterTest, GoingToTheBackgroundPausesTimeAndComingBackResumesIt) {
    std::vector<bool> heard;
    engine->CreateObject("Listener")->AddComponent<PauseListener>()->heard = &heard;
    engine->RunFrame();
    const double before = engine->Clock().Time();
    const double unscaledBefore = engine->Clock().UnscaledTime();

    // One trip to the background sends both events, and together they must count as a single
    // pause. The list checked at the end proves it.
    Frame({Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERBACKGROUND)});
    for (int i = 0; i < 30; ++i) engine->RunFrame();
    EXPECT_TRUE(engine->App().IsPaused());
    // Compared exactly, since a paused clock adds nothing, however many frames run.
    EXPECT_EQ(engine->Clock().Time(), before);
    EXPECT_EQ(engine->Clock().UnscaledTime(), unscaledBefore);

    Frame({Plain(SDL_APP_WILLENTERFOREGROUND), Plain(SDL_APP_DIDENTERFOREGROUND)});
    // One more frame after the resume, so the clock has had a chance to move on.
    engine->RunFrame();
    EXPECT_FALSE(engine->App().IsPaused());
    EXPECT_GT(engine->Clock().Time(), before);
    EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "each change is reported once";
}

TEST_F(SdlEventRouterTest, FocusLossAndMinimisingPauseLikeTheBackgroundAndClosingQuits) {
    struct Case {
        Uint8 pause;
        Uint8 resume;
    };
    // Each pair ends resumed, so the next one starts from a running engine.
    for (Case c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                   Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        Frame({Window(c.pause)});
        // A Uint8 would be printed as a character, so it is widened to show the event's number.
        EXPECT_TRUE(engine->App().IsPaused()) << int(c.pause);
        Frame({Window(c.resume)});
        EXPECT_FALSE(engine->App().IsPaused()) << int(c.resume);
    }
    // Checked before the close event, so a quit seen afterwards can only come from that event.
    EXPECT_FALSE(engine->App().IsQuitRequested());
    Frame({Window(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_TRUE(engine->App().IsQuitRequested());
}

TEST_F(SdlEventRouterTest, APhoneEndingTheAppQuitsInOrder) {
    Frame({Plain(SDL_APP_TERMINATING)});
    EXPECT_TRUE(engine->App().IsQuitRequested());
}

TEST_F(SdlEventRouterTest, GoingToTheBackgroundMakesTheSavedValuesDurableInTheDatabaseFile) {
    ASSERT_TRUE(engine->Preferences().SetInt("stage_id", 4));
    // SQLite keeps its write-ahead log beside the database, under the same name with -wal added.
    const std::filesystem::path log = engine->Preferences().File().string() + "-wal";
    ASSERT_GT(std::filesystem::file_size(log), 0u) << "the write should sit in the write-ahead log first";
    // Only the first of the two background events is sent, so the saving may not wait for the
    // second.
    Frame({Plain(SDL_APP_WILLENTERBACKGROUND)});
    // A log of length zero takes a truncating checkpoint; SQLite's other kinds copy the pages but
    // leave the file at its size.
    EXPECT_EQ(std::filesystem::file_size(log), 0u) << "the log was not checkpointed into the database file";
    EXPECT_EQ(engine->Preferences().GetInt("stage_id", 0), 4);
}

}  // namespace
