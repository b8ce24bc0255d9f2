/*
 * Exercises the audio manager on clips of known length, so that each expected time is a number of
 * frames divided by 60. The fixture builds the manager from a template; its first frame then
 * creates the pool of effect sources and reads the clip lists from the BGM and SE folders. Effects
 * are found by name and given to the first idle source of the pool, while music has a single
 * source that a new play takes over. Two groups of tests outside the fixture cover calls made
 * before that first frame and the game's own assets.
 */
#include "game/sound/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/audio/AudioTestSupport.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using engine::AudioSource;
using engine::LogKind;
using engine::SoundClip;
using game::AudioManager;
using LoadState = engine::SoundClip::LoadState;

namespace {

// PlaySe logs the first text when no source is idle, StopSe the second when no source holds the
// clip. Some tests compare whole messages, so the wording has to match exactly.
constexpr const char* kNoAvailable = "no available audioSource exists.";
constexpr const char* kNoPlaying = "no playing audioSource exists.";

// An empty component whose only use is to run the wait tasks that the manager returns.
class TaskRunner : public engine::Component {};

}  // namespace

// An audio manager made from a template, as a scene would hold it, over clips in BGM and SE:
// Theme 2 s and Other 1 s; Ding 0.25 s and Chime 0.5 s.
class AudioManagerTest : public ::testing::Test {
protected:
    // Each test calls this first, with the pool size it needs, because the engine, manager and
    // runner are null until then. The clips are written before the engine runs a frame, since the
    // manager reads its folders at start-up.
    void Build(int seSourceCount) {
        audio_test::WriteWav(assets.Resource("BGM/Theme.wav"), audio_test::Tone(2.0));
        audio_test::WriteWav(assets.Resource("BGM/Other.wav"), audio_test::Tone(1.0));
        audio_test::WriteWav(assets.Resource("SE/Ding.wav"), audio_test::Tone(0.25));
        audio_test::WriteWav(assets.Resource("SE/Chime.wav"), audio_test::Tone(0.5));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Instantiate reads it. Doubled braces are fmt's escape for a single one; {0} takes
        // the pool size.
        std::ofstream(assets.Resource("AudioRoot.json")) << fmt::format(R"({{
            "name": "Audio",
            "components": [{{"type": "AudioManager", "_bgmAudioSource": "Bgm",
                            "_seAudioSourceCount": {0}, "_seAudioSourceObject": "Se"}}],
            "children": [{{"name": "Bgm", "components": [{{"type": "AudioSource", "playOnActivate": false}}]}},
                         {{"name": "Se"}}]
        }})", seSourceCount);
        engine = assets.MakeEngine();
        game::RegisterGameTypes(*engine);
        ASSERT_NE(engine->Instantiate("AudioRoot"), nullptr);
        runner = engine->CreateObject("Runner")->AddComponent<TaskRunner>();
        engine->RunFrame();  // the manager's start-up
        manager = AudioManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // at() throws on an index beyond the pool instead of reading past its end.
    AudioSource& SeSource(std::size_t index) const { return *manager->SeAudioSources().at(index).Get(); }
    AudioSource& Bgm() const { return *manager->BgmAudioSource(); }

    audio_test::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    AudioManager* manager = nullptr;
    TaskRunner* runner = nullptr;
};

TEST_F(AudioManagerTest, StartUpFillsThePoolAndTheClipListsInTheFoldersOrder) {
    Build(3);
    ASSERT_EQ(manager->SeAudioSources().size(), 3u);
    for (const auto& source : manager->SeAudioSources()) {
        // The sources are added to the object that the template names in _seAudioSourceObject.
        EXPECT_EQ(&source->Owner(), engine->Scenes().FindByName("Se"));
        EXPECT_FALSE(source->PlayOnActivate());
    }
    ASSERT_EQ(manager->BgmClips().size(), 2u);
    // Theme was written first, yet Other leads: the order is that of the folder listing, not of
    // creation. A later test relies on Theme being at index 1.
    EXPECT_EQ(manager->BgmClips()[0]->Name(), "Other");
    EXPECT_EQ(manager->BgmClips()[1]->Name(), "Theme");
    ASSERT_EQ(manager->SeClips().size(), 2u);
    EXPECT_EQ(manager->SeClips()[0]->Name(), "Chime");
    EXPECT_EQ(manager->SeClips()[1]->Name(), "Ding");
}

TEST_F(AudioManagerTest, ACountBelowOneMakesNoPool) {
    Build(0);
    EXPECT_TRUE(manager->SeAudioSources().empty());
    engine::LogCapture log;
    // Ding is a known clip, so the warning is about the missing source and not about the name.
    manager->PlaySe("Ding", false, 1.0f);
    EXPECT_EQ(log.Texts(LogKind::Warning), std::vector<std::string>{kNoAvailable});
}

// A time scale and the number of warnings expected when the pool is busy at that scale.
struct BusyPoolCase {
    float timeScale;
    int warnings;
};

TEST_F(AudioManagerTest, WithOneSourceTheSecondPlayOfAFrameIsDroppedAndWarnedOnlyAtNormalSpeed) {
    Build(1);
    // The second play is dropped in each row; only the warning differs. It is logged at scales 1,
    // 0.5 and 0, but not at 2.
    for (BusyPoolCase busy : {BusyPoolCase{1.0f, 1}, BusyPoolCase{0.5f, 1}, BusyPoolCase{0.0f, 1}, BusyPoolCase{2.0f, 0}}) {
        // No frame runs between rows, so without this the Ding of the previous row would still
        // hold the only source.
        manager->StopAllSe();
        engine->Clock().SetTimeScale(busy.timeScale);
        engine::LogCapture log;
        manager->PlaySe("Ding", false, 0.6f);
        manager->PlaySe("Chime", false, 1.0f);
        EXPECT_EQ(log.Count(LogKind::Warning, kNoAvailable), busy.warnings) << "time scale " << busy.timeScale;
        EXPECT_EQ(log.Messages().size(), static_cast<std::size_t>(busy.warnings));
        EXPECT_TRUE(SeSource(0).IsPlaying());
        EXPECT_EQ(SeSource(0).Clip()->Name(), "Ding");  // the running effect is not cut off
        EXPECT_FLOAT_EQ(SeSource(0).Volume(), 0.6f);
    }
}

TEST_F(AudioManagerTest, AnEffectThatHasJustEndedFreesItsSourceForTheNextPlay) {
    Build(1);
    manager->PlaySe("Ding", false, 1.0f);
    audio_test::RunFrames(*engine, 15);  // 0.25 s: Ding has ended
    EXPECT_FALSE(SeSource(0).IsPlaying());
    EXPECT_EQ(SeSource(0).Clip()->Name(), "Ding");  // an ended source keeps its clip
    engine::LogCapture log;
    // A source counts as free when it is not playing, even though it still holds the ended Ding;
    // the new clip, loop flag and volume then replace the old ones.
    manager->PlaySe("Chime", true, 0.3f);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(SeSource(0).IsPlaying());
    EXPECT_EQ(SeSource(0).Clip()->Name(), "Chime");
    EXPECT_TRUE(SeSource(0).Loop());
}

TEST_F(AudioManagerTest, TheSameEffectMaySoundOnSeveralSourcesAndUnknownNamesAreIgnored) {
    Build(3);
    engine::LogCapture log;
    manager->PlaySe("Ding", false, 1.0f);
    manager->PlaySe("Ding", false, 1.0f);
    // An unknown name neither takes the third source, which is still idle, nor logs a warning.
    manager->PlaySe("ding", false, 1.0f);  // names match exactly, case included
    EXPECT_TRUE(SeSource(0).IsPlaying());
    EXPECT_TRUE(SeSource(1).IsPlaying());
    EXPECT_FALSE(SeSource(2).IsPlaying());
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(AudioManagerTest, StopSeOfAnEndedEffectClearsItsSourceQuietlyThenWarns) {
    Build(1);
    manager->PlaySe("Ding", false, 1.0f);
    audio_test::RunFrames(*engine, 20);
    engine::LogCapture log;
    // 20 frames are 0.333 s, so Ding ended at 0.25 s, but its source still holds the clip. StopSe
    // matches on the held clip, so this call finds and clears it, and the next one finds nothing
    // and warns.
    manager->StopSe("Ding");
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(SeSource(0).Clip(), nullptr);
    manager->StopSe("Ding");
    EXPECT_EQ(log.Texts(LogKind::Warning), std::vector<std::string>{kNoPlaying});
}

TEST_F(AudioManagerTest, StopSeStopsOnlyTheFirstSourceOfThatEffect) {
    Build(3);
    manager->PlaySe("Chime", false, 1.0f);
    manager->PlaySe("Ding", false, 1.0f);
    manager->PlaySe("Ding", false, 1.0f);
    // The plays filled the pool in order: Chime on 0, Ding on 1 and 2. The search passes over
    // Chime and stops at source 1, leaving the second Ding sounding.
    manager->StopSe("Ding");
    EXPECT_TRUE(SeSource(0).IsPlaying());
    EXPECT_FALSE(SeSource(1).IsPlaying());
    EXPECT_EQ(SeSource(1).Clip(), nullptr);
    EXPECT_TRUE(SeSource(2).IsPlaying());
    manager->StopAllSe();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(SeSource(i).IsPlaying());
        EXPECT_EQ(SeSource(i).Clip(), nullptr);
    }
}

TEST_F(AudioManagerTest, PlayBgmOfTheClipThatPlaysRestartsItFromTheStartTime) {
    Build(1);
    manager->PlayBgm("Theme", false, 0.0f, 1.0f);
    audio_test::RunFrames(*engine, 60);
    EXPECT_NEAR(manager->GetBgmTime(), 1.0f, 1e-4);
    // Theme is 1 s into its 2 s here. Playing it again moves it back to 0.5 s and applies the new
    // loop flag and volume as well.
    manager->PlayBgm("Theme", true, 0.5f, 0.25f);
    EXPECT_TRUE(Bgm().IsPlaying());
    EXPECT_NEAR(manager->GetBgmTime(), 0.5f, 1e-6);
    EXPECT_TRUE(Bgm().Loop());
    EXPECT_FLOAT_EQ(Bgm().Volume(), 0.25f);
}

TEST_F(AudioManagerTest, PlayBgmOfAnUnknownNameLeavesTheCurrentBgmPlaying) {
    Build(1);
    manager->PlayBgm("Theme", true, 0.0f, 1.0f);
    audio_test::RunFrames(*engine, 6);
    engine::LogCapture log;
    manager->PlayBgm("Missing", false, 0.0f, 1.0f);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(Bgm().IsPlaying());
    EXPECT_EQ(Bgm().Clip()->Name(), "Theme");
    // Six frames are 0.1 s; a restarted source would be back at 0.
    EXPECT_NEAR(manager->GetBgmTime(), 0.1f, 1e-4);
}

TEST_F(AudioManagerTest, PauseUnPauseAndStopBgm) {
    Build(1);
    manager->PlayBgm("Other", false, 0.0f, 1.0f);
    audio_test::RunFrames(*engine, 30);
    manager->PauseBgm();
    audio_test::RunFrames(*engine, 60);
    EXPECT_NEAR(manager->GetBgmTime(), 0.5f, 1e-4);
    manager->UnPauseBgm();
    // The clip stood at 0.5 s through the pause, so 29 frames bring it to 0.983 s, one frame short
    // of its end. It is therefore still playing when StopBgm is called, which also clears the
    // clip.
    audio_test::RunFrames(*engine, 29);
    EXPECT_TRUE(Bgm().IsPlaying());
    manager->StopBgm();
    EXPECT_FALSE(Bgm().IsPlaying());
    EXPECT_EQ(Bgm().Clip(), nullptr);
}

TEST_F(AudioManagerTest, WaitBgmFinishEndsAsSoonAsTheBgmIsPausedButNeverOnALoop) {
    Build(1);
    manager->PlayBgm("Other", true, 0.0f, 1.0f);
    engine::TaskHandle done = runner->StartTask(manager->WaitBgmFinish());
    audio_test::RunFrames(*engine, 150);  // 2.5 loops
    EXPECT_TRUE(done.IsRunning());
    // The wait looks only at whether the source is playing. A loop keeps that true past the clip's
    // end, and a pause makes it false just as an end does.
    manager->PauseBgm();
    engine->RunFrame();
    EXPECT_FALSE(done.IsRunning());
}

TEST_F(AudioManagerTest, WaitBgmFinishEndsWhenTheClipEnds) {
    Build(1);
    manager->PlayBgm("Other", false, 0.0f, 1.0f);
    engine::TaskHandle done = runner->StartTask(manager->WaitBgmFinish());
    // 59 frames are 0.983 s of the 1 s clip. The 60th reaches the end, and the wait finishes
    // within that same frame.
    audio_test::RunFrames(*engine, 59);
    EXPECT_TRUE(done.IsRunning());
    engine->RunFrame();
    EXPECT_FALSE(done.IsRunning());
}

TEST_F(AudioManagerTest, AddSeClipTwiceNeitherDuplicatesNorReloads) {
    Build(1);
    auto extra = SoundClip::FromSamples("Extra", audio_test::Tone(0.3));
    // Unloaded first so that the load started by AddSeClip can be seen: the state goes to Loading
    // at once and to Loaded in the next frame.
    extra->UnloadAudioData();
    manager->AddSeClip(extra);
    EXPECT_EQ(extra->State(), LoadState::Loading);
    engine::TaskHandle loaded = runner->StartTask(AudioManager::WaitClipLoaded(extra));
    engine->RunFrame();
    EXPECT_EQ(extra->State(), LoadState::Loaded);
    EXPECT_FALSE(loaded.IsRunning());

    // Unloaded again, because a second load would then show as Loading.
    extra->UnloadAudioData();
    manager->AddSeClip(extra);
    EXPECT_EQ(extra->State(), LoadState::Unloaded);  // already listed: not loaded again
    // Chime and Ding from the folder, then Extra, since added clips go to the end of the list.
    ASSERT_EQ(manager->SeClips().size(), 3u);
    EXPECT_EQ(manager->SeClips().back(), extra);
}

TEST_F(AudioManagerTest, TheFirstClipOfANameWins) {
    Build(2);
    auto impostor = SoundClip::FromSamples("Ding", audio_test::Tone(3.0));
    // The clip is accepted although its name is taken: duplicates are told by the clip itself, not
    // by its name. It comes after the folder's Ding, so the search by name reaches it second.
    manager->AddSeClip(impostor);
    manager->PlaySe("Ding", false, 1.0f);
    EXPECT_NE(SeSource(0).Clip(), impostor);
    // Removes only the first Ding, which leaves the added one to be found. The next play lands on
    // source 1 because source 0 is still sounding.
    manager->RemoveSeClip("Ding");
    manager->PlaySe("Ding", false, 1.0f);
    EXPECT_EQ(SeSource(1).Clip(), impostor);
}

TEST_F(AudioManagerTest, RemoveClipUnloadsItButASourcePlayingItGoesOn) {
    Build(1);
    // Keeps hold of the clip so that its state can be read, and the clip added again, after the
    // list has dropped it.
    auto theme = manager->BgmClips()[1];
    manager->PlayBgm("Theme", false, 0.0f, 1.0f);
    manager->RemoveBgmClip("Theme");
    manager->RemoveBgmClip("Theme");  // no such clip any more: nothing
    EXPECT_EQ(theme->State(), LoadState::Unloaded);
    EXPECT_EQ(manager->BgmClips().size(), 1u);
    EXPECT_TRUE(Bgm().IsPlaying());
    // No longer listed, so it counts as new and is loaded again.
    manager->AddBgmClip(theme);
    EXPECT_EQ(theme->State(), LoadState::Loading);
    engine->RunFrame();
    EXPECT_EQ(theme->State(), LoadState::Loaded);
}

TEST_F(AudioManagerTest, WaitAllClipLoadedWaitsForEveryClipAndAnEmptyListEndsAtTheFirstTest) {
    Build(1);
    engine::TaskHandle emptyDone = runner->StartTask(AudioManager::WaitAllClipLoaded({}));
    // The task does not test its condition until the next frame, so even an empty list is still
    // waiting right after the start.
    EXPECT_TRUE(emptyDone.IsRunning());
    engine->RunFrame();
    EXPECT_FALSE(emptyDone.IsRunning());

    auto a = SoundClip::FromSamples("A", audio_test::Tone(0.1));
    auto b = SoundClip::FromSamples("B", audio_test::Tone(0.1));
    // Clip a is ready from the start, so b alone holds the task back. Nothing loads b until the
    // explicit call below, however many frames pass.
    b->UnloadAudioData();
    engine::TaskHandle allDone = runner->StartTask(AudioManager::WaitAllClipLoaded({a, b}));
    audio_test::RunFrames(*engine, 3);
    EXPECT_TRUE(allDone.IsRunning());
    b->LoadAudioData();
    engine->RunFrame();
    EXPECT_FALSE(allDone.IsRunning());
}

TEST(AudioManagerStartUp, CallsBeforeTheFirstFrameFindNoClip) {
    audio_test::TempAssets assets;
    audio_test::WriteWav(assets.Resource("SE/Ding.wav"), audio_test::Tone(0.25));
    auto engine = assets.MakeEngine();
    game::RegisterGameTypes(*engine);
    auto* root = engine->CreateObject("Audio");
    auto* manager = root->AddComponent<AudioManager>();
    engine::LogCapture log;
    // The clip lists are filled in the first frame, which has not run, so Ding is still an unknown
    // name here and is ignored without a warning.
    manager->PlaySe("Ding", false, 1.0f);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(manager->SeClips().empty());
}

TEST(AudioManagerContent, TheGamesClipsAreFoundByTheNamesTheFlowUses) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    auto* root = engine.CreateObject("Audio");
    auto* bgm = engine.CreateObject("Bgm", root)->AddComponent<AudioSource>();
    (void)bgm;
    auto* manager = root->AddComponent<AudioManager>();
    engine::LogCapture log;
    engine.RunFrame();
    // This manager is built by hand without an object for its effect sources, and that is the one
    // error expected. The clip lists are filled all the same.
    EXPECT_EQ(log.Texts(LogKind::Error), std::vector<std::string>{"_seAudioSourceObject is not found"});
    ASSERT_EQ(manager->BgmClips().size(), 1u);
    EXPECT_EQ(manager->BgmClips()[0]->Name(), "Varnel_OutGame");
    ASSERT_EQ(manager->SeClips().size(), 1u);
    EXPECT_EQ(manager->SeClips()[0]->Name(), "Ostrim_StartGoal");
}

TEST(AudioManagerContent, TheShippedTemplatePlaysTheTitleMusicAndTheStartSound) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    ASSERT_NE(engine.Instantiate("Sound/AudioManager"), nullptr);
    engine.RunFrame();
    AudioManager* manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->SeAudioSources().size(), 4u);
    manager->PlayBgm("Varnel_OutGame", true, 0.0f, 1.0f);
    manager->PlaySe("Ostrim_StartGoal", false, 0.6f);
    // 90 frames are 1.5 s: the looping music plays on, while the effect has ended and its source
    // still holds the clip.
    audio_test::RunFrames(engine, 90);
    EXPECT_TRUE(manager->BgmAudioSource()->IsPlaying());
    EXPECT_FALSE(manager->SeAudioSources()[0]->IsPlaying());  // the start sound is under 1.5 s
    EXPECT_EQ(manager->SeAudioSources()[0]->Clip()->Name(), "Ostrim_StartGoal");
}
