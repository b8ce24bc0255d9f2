// A damaged sound file as a player meets it: the game boots and plays on, silent where the
// sound would have been, with one error naming the file. The real content boots headless
// from a copy whose start-and-goal effect has its middle scrambled (its headers still read).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "game/sound/AudioManager.h"
#include "support/GameSession.h"
#include "support/TestAssets.h"

namespace {

using States = game::InGameManager::States;

class DamagedSoundTest : public testing_support::GameSession {
protected:
    static constexpr const char* kEffectFile = "Resources/SE/Ostrim_StartGoal.ogg";

    void SetUp() override {
        m_assets.CopyFrom(ROADWHEEL_ASSETS_DIR);
        std::ifstream in(m_assets.Root() / kEffectFile, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::size_t i = 4000; i < 6000; ++i) bytes[i] = static_cast<char>(bytes[i] * 7 + 13);
        m_assets.Write(kEffectFile, bytes);
        GameSession::SetUp();
    }
    std::filesystem::path AssetsRoot() const override { return m_assets.Root(); }

private:
    testing_support::TempAssets m_assets;
};

TEST_F(DamagedSoundTest, TheGameLogsOneErrorNamingTheFileAndThePlayerStillDrivesToTheMusic) {
    WaitForTitle();
    Tap("TitleRoot/StartButton");
    ASSERT_TRUE(InState(States::InGame));
    const glm::vec3 start = engine->Scenes().FindFirst<game::CarUserControl>()->Node().Position();
    engine->GetInput().QueuePointerDown(WheelPoint(90.0f));  // a finger held still on the wheel
    RunSeconds(2.0);
    EXPECT_TRUE(InState(States::InGame));
    const glm::vec3 now = engine->Scenes().FindFirst<game::CarUserControl>()->Node().Position();
    EXPECT_GT(glm::distance(start, now), 2.0f) << "the car drives";
    const std::vector<std::string> errors = log.Texts(engine::LogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("sound clip 'Ostrim_StartGoal' could not be loaded: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("Ostrim_StartGoal.ogg: damaged"), std::string::npos) << errors[0];
    engine::AudioSource* music = game::AudioManager::Instance()->BgmAudioSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip()->Name(), "Varnel_OutGame");
}

}  // namespace
