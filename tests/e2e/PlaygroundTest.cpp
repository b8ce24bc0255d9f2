// The action kit's playground booted headless from the build's scene list and played through
// injected pointer input: press, hold still while the charge climbs, drag toward a target,
// let go beside it.
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTypes.h"
#include "game/action/CharaBase.h"
#include "game/action/Playground.h"
#include "game/action/PlaygroundChara.h"
#include "game/action/PlaygroundController.h"
#include "game/action/PlaygroundTarget.h"
#include "game/action/PowerCharge.h"
#include "game/debug/PlaygroundAutopilot.h"
#include "game/scenes/SceneBuildIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

// Runs the engine inside the test process, one RunFrame at a time. Tests queue pointer input, step
// frames and read the scene's objects directly, so nothing changes between two steps and a state
// can be checked at an exact frame.
class PlaygroundSession : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-playground-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
        // string and not a literal.
        m_dataDir = mkdtemp(pattern.data());
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        options.dataDir = m_dataDir;
        engine = std::make_unique<engine::Engine>(std::move(options));
        game::RegisterGameTypes(*engine);
        engine->Scenes().LoadAsync(game::SceneBuildIndex::PlaygroundScene);
        // The load is asynchronous, so frames have to run before a Playground can be found.
        ASSERT_TRUE(RunUntil([&] { return Playground() != nullptr; }));
        engine->RunFrame();
        charge = engine->Scenes().FindFirst<game::PowerCharge>();
        chara = engine->Scenes().FindFirst<game::PlaygroundChara>();
        // A fatal failure in SetUp keeps the test body from running, so tests may use both
        // pointers unchecked.
        ASSERT_NE(charge, nullptr);
        ASSERT_NE(chara, nullptr);
    }
    void TearDown() override {
        // The engine goes before the data folder it was given. From here on charge and chara point
        // to nothing usable.
        engine.reset();
        std::filesystem::remove_all(m_dataDir);
    }
    // The condition is checked before each frame and once more after the last, so a limit of 10
    // means up to 10 frames and 11 checks. If it already holds, no frame runs. Callers also use it
    // to act between frames, by recording levels or queuing a move.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            engine->RunFrame();
        }
        return condition();
    }
    game::Playground* Playground() { return engine->Scenes().FindFirst<game::Playground>(); }
    // The first name is looked up among the scenes and the rest below that object:
    // "Chara/Burst/Level3" finds "Chara", then "Burst/Level3" under it. A path without a slash is
    // the top object itself. Null means not found.
    engine::SceneObject* Object(const std::string& path) {
        std::size_t slash = path.find('/');
        engine::SceneObject* top = engine->Scenes().FindByName(path.substr(0, slash));
        return top == nullptr || slash == std::string::npos ? top : top->Find(path.substr(slash + 1));
    }
    std::string HitLabel() { return Object("Canvas/HitCounter")->GetComponent<engine::TextLabel>()->Text(); }
    // Drops the height, so distances and directions are measured along the floor.
    glm::vec3 Ground(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

    std::unique_ptr<engine::Engine> engine;
    game::PowerCharge* charge = nullptr;
    game::PlaygroundChara* chara = nullptr;
    engine::LogCapture log;

private:
    std::filesystem::path m_dataDir;
};

TEST_F(PlaygroundSession, ChargingToTheThirdLevelAndLettingGoBesideATargetKnocksItBackAndCountsIt) {
    EXPECT_EQ(HitLabel(), "HITS 0");
    engine::SceneObject* target = Object("Targets/TargetMiddle");
    ASSERT_NE(target, nullptr);
    glm::vec3 targetStart = target->Node().Position();
    const glm::vec2 centre = glm::vec2(engine->ScreenSizePixels()) * 0.5f;

    // Press and keep the finger still: the character stands and the charge climbs level by level.
    engine->GetInput().QueuePointerDown(centre);
    engine->RunFrame();
    ASSERT_TRUE(charge->IsCharge());
    glm::vec3 standing = chara->Node().Position();
    std::vector<int> levelsSeen{charge->Level()};
    ASSERT_TRUE(RunUntil([&] {
        // Stores a level only when it changes, so frames reading 0, 0, 1, 1, 2 become {0, 1, 2}. A
        // skipped level or a fall back to a lower one would break the comparison below.
        if (charge->Level() != levelsSeen.back()) levelsSeen.push_back(charge->Level());
        return charge->Level() == 2;
    }));
    EXPECT_EQ(levelsSeen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(chara->Node().Position(), standing) << "a still finger does not walk";
    // Level() counts from 0 while the scene objects count from 1, so level 2 goes with "Level3".
    EXPECT_TRUE(Object("Chara/Charge/Level3")->GetComponent<engine::ParticleEmitter>()->IsPlaying());

    // Drag toward the target until beside it, still charging.
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    float radius = chara->Owner().GetComponent<game::PlaygroundController>()->StickRadiusPixels();
    // Declared outside the loop so that the release is queued at the last drag position and adds
    // no movement of its own.
    glm::vec2 finger = centre;
    ASSERT_TRUE(RunUntil([&] {
        glm::vec3 toTarget = Ground(target->Node().Position() - chara->Node().Position());
        // Leaving here first also keeps normalize below away from a vector of almost no length.
        if (glm::length(toTarget) < game::PlaygroundAutopilot::kStrikeReachMetres) return true;
        // Worked out again for each frame because the character moves. The finger sits a full
        // stick radius from the centre: with centre (640, 360), radius 100 and direction (1, 0) it
        // goes to (740, 360). The queued move is there for the frame RunUntil runs next.
        finger = centre + glm::normalize(game::PlaygroundChara::WorldToStick(toTarget, camera->Node())) * radius;
        engine->GetInput().QueuePointerMove(finger);
        return false;
    }, 600));
    EXPECT_EQ(charge->Level(), 2) << "walking does not break the charge";
    EXPECT_EQ(Playground()->HitCount(), 0) << "nothing is struck before the release";

    // Let go: the third level's burst plays, its volume strikes the target, the label counts it.
    engine->GetInput().QueuePointerUp(finger);
    engine->RunFrame();
    EXPECT_FALSE(charge->IsCharge());
    EXPECT_TRUE(Object("Chara/Burst/Level3")->GetComponent<engine::ParticleEmitter>()->IsPlaying());
    // The strike need not land in the release frame itself, but has to within ten more.
    ASSERT_TRUE(RunUntil([&] { return Playground()->HitCount() > 0; }, 10));
    EXPECT_EQ(Playground()->HitCount(), 1);
    EXPECT_EQ(target->GetComponent<game::PlaygroundTarget>()->HitCount(), 1);
    EXPECT_EQ(HitLabel(), "HITS 1");
    float distanceAtHit = glm::length(Ground(target->Node().Position() - chara->Node().Position()));
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    float distanceLater = glm::length(Ground(target->Node().Position() - chara->Node().Position()));
    EXPECT_GT(distanceLater, distanceAtHit + 1.0f) << "the target is knocked away from the character";
    // The growing distance could also come from the character moving off. Measuring from the
    // target's starting place shows that the target itself moved.
    EXPECT_GT(glm::length(Ground(target->Node().Position() - targetStart)), 1.0f);
    EXPECT_EQ(Playground()->HitCount(), 1) << "one strike counts once";
    EXPECT_FALSE(Object("Chara/Attack/Level3")->ActiveSelf()) << "the attack volume is off again";
}

TEST_F(PlaygroundSession, ShadowsLieOnTheFloorUnderTheCharacterAndTheBall) {
    engine::SceneObject* shadow = Object("Chara/Shadow");
    engine::SceneObject* ball = Object("Ball");
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(ball, nullptr);
    // Looked up by its own name and not through the ball, since it is no longer the ball's child
    // by now.
    engine::SceneObject* ballShadow = engine->Scenes().FindByName("BallShadow");
    ASSERT_NE(ballShadow, nullptr) << "the ball's shadow leaves the ball at start";
    for (int i = 0; i < 30; ++i) engine->RunFrame();
    EXPECT_NEAR(shadow->Node().Position().y, 0.02f, 1e-4f);
    EXPECT_NEAR(ballShadow->Node().Position().y, 0.02f, 1e-4f);
    // Compared with the ball's present place, so the check holds even if the ball has rolled
    // during the 30 frames.
    EXPECT_NEAR(ballShadow->Node().Position().x, ball->Node().Position().x, 1e-4f);
    EXPECT_NEAR(ballShadow->Node().Position().z, ball->Node().Position().z, 1e-4f);
}

TEST_F(PlaygroundSession, TheAutopilotStrikesThreeTimesAndHitsEachTime) {
    game::PlaygroundAutopilot autopilot(3);
    // The frame limit ends a run in which the autopilot neither finishes nor gives up; the result
    // count below then fails if strikes are missing.
    for (int i = 0; i < 6000 && !autopilot.Finished(); ++i) {
        // Comes before RunFrame so that the autopilot's input for a frame is in place when that
        // frame runs.
        autopilot.BeforeFrame(*engine);
        engine->RunFrame();
    }
    ASSERT_FALSE(autopilot.GaveUp());
    ASSERT_EQ(autopilot.Results().size(), 3u);
    for (const auto& result : autopilot.Results()) {
        // Results number the levels from 1, so the full charge is 3 here and not 2 as in
        // PowerCharge::Level().
        EXPECT_EQ(result.level, 3) << game::PlaygroundAutopilot::Describe(result);
        EXPECT_TRUE(result.hit) << game::PlaygroundAutopilot::Describe(result);
    }
    EXPECT_EQ(HitLabel(), "HITS " + std::to_string(Playground()->HitCount()));
    // A lower bound, as the total counts hits and not strikes.
    EXPECT_GE(Playground()->HitCount(), 3);
}

}  // namespace
