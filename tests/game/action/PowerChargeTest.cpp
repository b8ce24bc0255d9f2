/*
 * Checks charging through levels, releasing a charge, and the attack volume that a release opens.
 * A Charger builds a character and records its effects and volumes per level; the tests switch
 * charging on, run frames of 0.25 s, and read the level and strings of 0s and 1s. Position i in
 * such a string stands for level i. Captured log messages cover the reports on a bad setup.
 */
#include "support/GameTestEngine.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/ParticleEmitter.h"
#include "game/action/PowerCharge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gametest::GameTestEngine;
using game::PowerCharge;

// A charger with one charge effect, one burst and (where asked) one attack volume per level, on
// a clock of 0.25 s frames so that charge times add up exactly.
class Charger {
public:
    // withCollider is read at each index of times, so it must be at least as long. The frame at
    // the end lets the component start while charging is still off, so it uses up no charge time.
    Charger(GameTestEngine& t, const std::vector<float>& times, const std::vector<bool>& withCollider) {
        // The cast holds only while the test engine runs on the headless platform.
        static_cast<engine::HeadlessPlatform&>(t.Engine().GetPlatform()).SetFrameSeconds(0.25f);
        object = t.Engine().CreateObject("Chara");
        std::vector<PowerCharge::ChargeLevel> levels;
        for (std::size_t i = 0; i < times.size(); ++i) {
            PowerCharge::ChargeLevel level;
            level.m_nextChargeTime = times[i];
            level.m_chargeParticle = AddEffect("Charge" + std::to_string(i), charges);
            level.m_explodeParticle = AddEffect("Burst" + std::to_string(i), bursts);
            engine::SceneObject* collider = nullptr;
            if (withCollider[i]) {
                collider = t.Engine().CreateObject("Attack" + std::to_string(i), object);
                collider->SetActive(false);
            }
            // A level without a volume still adds a null entry, which keeps the index equal to the
            // level. ActiveColliders shows it as 0.
            colliders.push_back(collider);
            level.m_attackCollider = engine::Handle<engine::SceneObject>(collider);
            levels.push_back(level);
        }
        charge = object->AddComponent<PowerCharge>();
        charge->SetChargeLevels(std::move(levels));
        t.RunFrames(1);
    }
    // Which charge effects, bursts and attack volumes are on, as 0/1 per level.
    static std::string Playing(const std::vector<engine::ParticleEmitter*>& effects) {
        std::string text;
        for (auto* effect : effects) text += effect->IsPlaying() ? '1' : '0';
        return text;
    }
    std::string ActiveColliders() const {
        std::string text;
        for (auto* collider : colliders) text += collider != nullptr && collider->ActiveSelf() ? '1' : '0';
        return text;
    }

    engine::SceneObject* object = nullptr;
    PowerCharge* charge = nullptr;
    std::vector<engine::ParticleEmitter*> charges;
    std::vector<engine::ParticleEmitter*> bursts;
    std::vector<engine::SceneObject*> colliders;

private:
    engine::Handle<engine::ParticleEmitter> AddEffect(const std::string& name, std::vector<engine::ParticleEmitter*>& into) {
        // Made inactive, so the effect does not play on its activation.
        engine::SceneObject* holder = engine::Engine::Current().CreateObject(name, object);
        holder->SetActive(false);
        auto* effect = holder->AddComponent<engine::ParticleEmitter>();
        effect->SetPlayOnActivate(false);
        // Looping keeps an effect playing until something stops it, so IsPlaying shows what
        // PowerCharge did and not whether the particles have run out.
        effect->SetLooping(true);
        holder->SetActive(true);
        into.push_back(effect);
        return engine::Handle<engine::ParticleEmitter>(effect);
    }
};

struct TimerCase {
    const char* name;
    std::vector<float> times;
    std::vector<int> levelAfterFrame;  // Level after each 0.25 s frame of charging
};

class PowerChargeTimer : public ::testing::TestWithParam<TimerCase> {};

TEST_P(PowerChargeTimer, PassesALevelWhenItsTimeIsUpAndHoldsAtTheLast) {
    const TimerCase& c = GetParam();
    GameTestEngine t;
    Charger charger(t, c.times, std::vector<bool>(c.times.size(), false));
    charger.charge->SetEnableCharge(true);
    std::vector<int> levels;
    for (std::size_t i = 0; i < c.levelAfterFrame.size(); ++i) {
        t.RunFrames(1);
        levels.push_back(charger.charge->Level());
    }
    EXPECT_EQ(levels, c.levelAfterFrame);
    EXPECT_TRUE(charger.charge->IsCharge());
    // back() needs at least one level, and the comparison below expects the case to run long
    // enough to reach the last one.
    std::string onlyTheLast(c.times.size(), '0');
    onlyTheLast.back() = '1';
    EXPECT_EQ(Charger::Playing(charger.charges), onlyTheLast) << "only the level being charged shows its effect";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerChargeTimer,
    ::testing::Values(
        // 1 s at level 0 (four frames), 1.5 s at level 1 (six more), then level 2 for good.
        TimerCase{"OneThenOneAndAHalfThenLast", {1.0f, 1.5f, 0.0f}, {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
        // Times shorter than a frame still pass one level per frame.
        TimerCase{"AtMostOneLevelPerFrame", {0.1f, 0.1f, 0.0f}, {1, 2, 2, 2}},
        TimerCase{"ANegativeTimeMarksTheLastLevel", {0.25f, -1.0f}, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PowerCharge, ReleasingAtLevelOnePlaysItsBurstAndOpensItsColliderForTwoFrames) {
    GameTestEngine t;
    Charger charger(t, {0.25f, 1.0f, 0.0f}, {true, true, true});
    charger.charge->SetEnableCharge(true);
    // One 0.25 s frame uses up level 0's time exactly, which puts the charge at level 1.
    t.RunFrames(1);
    ASSERT_EQ(charger.charge->Level(), 1);
    charger.charge->ReleaseCharge();
    EXPECT_EQ(Charger::Playing(charger.bursts), "010");
    EXPECT_EQ(Charger::Playing(charger.charges), "000") << "level 1's charge effect stopped";
    EXPECT_EQ(charger.charge->Level(), 0);
    EXPECT_FALSE(charger.charge->IsCharge());
    // The volume opens inside ReleaseCharge, before a frame runs, and the two frames are counted
    // from there.
    EXPECT_EQ(charger.ActiveColliders(), "010");
    t.RunFrames(1);
    EXPECT_EQ(charger.ActiveColliders(), "010") << "still on during the first frame after the release";
    t.RunFrames(1);
    EXPECT_EQ(charger.ActiveColliders(), "000") << "off after the second";
    // These four frames last 1 s, enough to pass level 0 if the timer were still running.
    t.RunFrames(4);
    EXPECT_EQ(charger.charge->Level(), 0) << "charging stays off after the release";
}

TEST(PowerCharge, ACollidersTwoFramesGoOnWhileChargingStartsAgain) {
    GameTestEngine t;
    Charger charger(t, {0.25f, 0.0f}, {true, true});
    charger.charge->SetEnableCharge(true);
    charger.charge->ReleaseCharge();
    // No frame has run yet, so the release was at level 0. Starting to charge again must neither
    // close that volume early nor restart its count: it goes off after two frames, while the first
    // of them already lifts the new charge to level 1.
    charger.charge->SetEnableCharge(true);
    t.RunFrames(1);
    EXPECT_EQ(charger.ActiveColliders(), "10");
    EXPECT_EQ(charger.charge->Level(), 1);
    t.RunFrames(1);
    EXPECT_EQ(charger.ActiveColliders(), "00");
}

TEST(PowerCharge, ReleasingALevelWithoutAColliderPlaysOnlyItsBurst) {
    GameTestEngine t;
    Charger charger(t, {1.0f, 0.0f}, {false, true});
    // The capture starts after the setup, so an empty log means that the release and the three
    // frames after it report nothing about the absent volume.
    engine::LogCapture log;
    charger.charge->SetEnableCharge(true);
    charger.charge->ReleaseCharge();
    EXPECT_EQ(Charger::Playing(charger.bursts), "10");
    t.RunFrames(3);
    EXPECT_EQ(charger.ActiveColliders(), "00");
    EXPECT_TRUE(log.Messages().empty());
}

TEST(PowerCharge, SwitchingOffWithoutReleasingStopsTheChargeAndPlaysNothing) {
    GameTestEngine t;
    Charger charger(t, {0.25f, 0.0f}, {true, true});
    charger.charge->SetEnableCharge(true);
    t.RunFrames(1);
    ASSERT_EQ(Charger::Playing(charger.charges), "01");
    charger.charge->SetEnableCharge(false);
    EXPECT_EQ(Charger::Playing(charger.charges), "00");
    EXPECT_EQ(Charger::Playing(charger.bursts), "00");
    EXPECT_EQ(charger.charge->Level(), 0);
    // Three frames are 0.75 s, three times what level 0 needs to pass.
    t.RunFrames(3);
    EXPECT_EQ(charger.ActiveColliders(), "00");
    EXPECT_EQ(charger.charge->Level(), 0) << "the timer stands still while charging is off";
}

TEST(PowerCharge, WithoutLevelsItSaysSoAndChargingDoesNothing) {
    GameTestEngine t;
    // The capture must exist before the Charger, whose constructor already triggers the report
    // about the empty list.
    engine::LogCapture log;
    Charger charger(t, {}, {});
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "PowerCharge : Chara has no charge levels"));
    charger.charge->SetEnableCharge(true);
    t.RunFrames(2);
    // Releasing with no levels logs the missing level 0 and still ends charging.
    charger.charge->ReleaseCharge();
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "PowerCharge : Chara has no level 0"));
    EXPECT_FALSE(charger.charge->IsCharge());
}

TEST(PowerCharge, ALastLevelWithATimeIsReportedAndHeld) {
    GameTestEngine t;
    engine::LogCapture log;
    Charger charger(t, {0.25f, 0.25f}, {false, false});
    EXPECT_TRUE(log.Contains(engine::LogKind::Error,
                             "PowerCharge : Chara last level must have a charge time of 0 or less"));
    charger.charge->SetEnableCharge(true);
    // The first frame reaches level 1, and the second would use up that level's 0.25 s. The level
    // stays at 1 through all four, so the last level is held even when it has a time.
    t.RunFrames(4);
    EXPECT_EQ(charger.charge->Level(), 1);
}

}  // namespace
