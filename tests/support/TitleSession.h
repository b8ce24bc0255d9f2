/*
 * Boots a session into the title screen and gives tests helpers to read and tap what is on it. A
 * test first waits for the title screen; after that the helpers look objects up in the live scene
 * on each call and keep no pointers between calls. Skin helpers start from the select controller's
 * node list, while owned skins come from the save data, so a test can compare what is shown with
 * what is stored.
 */
#pragma once

// A game session started with the title launch option, as `roadwheel --title` is: the set-up
// opens the title screen. Saved values may be seeded before the first frame.
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/data/CharacterSkinSaveData.h"
#include "game/data/StandardSaveData.h"
#include "game/scenes/FadeManager.h"
#include "game/scenes/SetupManager.h"
#include "game/title/CharacterSelectController.h"
#include "game/title/CharacterSkinNodeController.h"
#include "game/title/TitleManager.h"
#include "support/DialogSession.h"

namespace testing_support {

class TitleSession : public DialogSession {
protected:
    void SetUp() override {
        DialogSession::SetUp();
        // The engine exists only once the base set-up has made it, so the option is added after
        // that call.
        engine->App().AddLaunchOption(game::SetupManager::kTitleLaunchOption);
    }
    // Runs until the title screen has set up and its fade-in is over, as a player would wait.
    void WaitForTitleScreen() {
        ASSERT_TRUE(RunUntil([&] { return engine->Scenes().FindFirst<game::TitleManager>() != nullptr; }));
        // The manager can be found while the fade still covers the screen, so the wait runs on by
        // the engine's clock before the check below.
        RunSeconds(1.3);
        ASSERT_FALSE(engine->Scenes().FindFirst<game::FadeManager>()->IsShown());
    }
    engine::SceneObject* TitleObject(const std::string& path) {
        engine::SceneObject* canvas = engine->Scenes().FindByName("TitleCanvas");
        return canvas ? canvas->Find(path) : nullptr;
    }
    // The path must lead to an object with a TextLabel: a null from TitleObject is not handled
    // here.
    std::string TitleText(const std::string& path) {
        return TitleObject(path)->GetComponent<engine::TextLabel>()->Text();
    }
    void TapTitle(const std::string& path) { TapObject(TitleObject(path), path); }
    std::string DialogText(const std::string& path) {
        return TopDialog()->Find(path)->GetComponent<engine::TextLabel>()->Text();
    }
    std::string Points() { return TitleText("Points/Value"); }

    game::CharacterSelectController& SkinList() {
        return *engine->Scenes().FindFirst<game::CharacterSelectController>();
    }
    std::vector<int> ListedIds() {
        std::vector<int> ids;
        for (const auto& node : SkinList().Nodes()) ids.push_back(node->CharacterSkinMasterData()->Id());
        return ids;
    }
    // Returns the first node with this id; an unlisted id throws, as a reference cannot say
    // "none".
    game::CharacterSkinNodeController& Node(int skinId) {
        for (const auto& node : SkinList().Nodes()) {
            if (node->CharacterSkinMasterData()->Id() == skinId) return *node;
        }
        throw std::runtime_error("no node for skin " + std::to_string(skinId));
    }
    void TapSkin(int skinId) { TapObject(&Node(skinId).Owner(), "skin " + std::to_string(skinId)); }
    // A list, so that a test sees no icon or several at once: with only skin 2 marked it is {2}.
    std::vector<int> SelectIconsOn() {
        std::vector<int> ids;
        for (const auto& node : SkinList().Nodes()) {
            if (node->IsSelectIconActive()) ids.push_back(node->CharacterSkinMasterData()->Id());
        }
        return ids;
    }
    bool PriceShown(int skinId) { return Node(skinId).Owner().Find("Thumbnail/Price")->ActiveSelf(); }
    std::vector<int> OwnedSkins() { return game::CharacterSkinSaveData::LoadUserCharacterSkinIdList().Value(); }
    const std::vector<std::string>& OpenedUrls() {
        // The cast is unchecked, so the session must run on a HeadlessPlatform.
        return static_cast<engine::HeadlessPlatform&>(engine->GetPlatform()).OpenedUrls();
    }
};

}  // namespace testing_support
