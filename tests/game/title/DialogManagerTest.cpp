/*
 * Opens dialogs by type in a small scene loaded from temporary JSON files and checks the returned
 * pointer, the filter object, the open count and the log. SetUp writes the assets, loads the scene
 * and takes the manager from its singleton; the tests then cover a missing template, a template
 * without a dialog component, a normal open followed by RemoveAll, and the argument check in
 * ConvertArg.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "game/title/ApplicationQuitDialog.h"
#include "game/title/DialogManager.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
#include "support/TestAssets.h"

namespace {

// Unrelated to the quit dialog's argument, so ConvertArg must refuse it and put this class name in
// the error.
struct OtherArgument : game::DialogArgumentBase {};

// A dialog manager whose only template is the not-enough-points dialog.
class DialogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("Resources/Dialog/NoPoint.json",
                     R"({"name": "NoPoint", "components": [{"type": "NoPointDialog"}]})");
        assets.Write("Resources/Dialog/NoDialog.json", R"({"name": "NoDialog"})");
        // The filter starts inactive, so a failed open must leave it that way. The purchase entry
        // points at a template that exists but has no dialog component.
        assets.Write("Scenes/Main.json", R"({"objects": [
            {"name": "Dialogs", "components": [{"type": "DialogManager", "_filter": "Dialogs/Filter",
              "_dialogRoot": "Dialogs/Root", "_noPointDialog": "Dialog/NoPoint", "_purchaseDialog": "Dialog/NoDialog"}],
             "children": [{"name": "Filter", "active": false}, {"name": "Root", "components": [{"type": "LayoutRect"}]}]}]})");
        engine = testing_support::MakeEngine(assets.Root());
        // The scene names its components by type string, so the types must be registered before it
        // loads.
        game::RegisterGameTypes(*engine);
        engine->Scenes().LoadAsync(0);
        // The load finishes within this frame; only then is there a manager for Instance() to
        // return.
        engine->RunFrame();
        dialogs = game::DialogManager::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // manager.
        ASSERT_NE(dialogs, nullptr);
    }

    testing_support::TempAssets assets{R"(["Scenes/Main"])"};
    std::unique_ptr<engine::Engine> engine;
    game::DialogManager* dialogs = nullptr;
    // Built with the fixture, before SetUp, so it also hears the scene load. A test that expects
    // an empty log needs that load to be silent too.
    engine::LogCapture log;
};

TEST_F(DialogManagerTest, ADialogWithoutTemplateIsNotFoundAndLeavesTheFilterOff) {
    EXPECT_EQ(dialogs->Open<game::ApplicationQuitDialog>(nullptr), nullptr);
    EXPECT_EQ(log.Count(engine::LogKind::Error, "ApplicationQuitDialog is not found"), 1);
    EXPECT_FALSE(dialogs->Filter()->ActiveSelf());
    EXPECT_EQ(dialogs->OpenCount(), 0);
}

TEST_F(DialogManagerTest, ATemplateWithoutItsDialogIsLoggedAndOpensNothing) {
    auto thumbnail = std::make_shared<game::ThumbnailData>(nullptr, glm::vec2(96.0f), 0);
    EXPECT_EQ(dialogs->Open<game::PurchaseDialog>(std::make_shared<game::PurchaseDialogArgument>(thumbnail, [] {})),
              nullptr);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "NoDialog.json carries no dialog"));
    EXPECT_FALSE(dialogs->Filter()->ActiveSelf());
    EXPECT_EQ(dialogs->OpenCount(), 0);
}

TEST_F(DialogManagerTest, OpenMakesTheDialogUnderTheRootAndRemoveAllSkipsItsCloseHandling) {
    game::NoPointDialog* dialog = dialogs->Open<game::NoPointDialog>(nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Owner().Parent(), engine->Scenes().FindByName("Dialogs")->Find("Root"));
    EXPECT_TRUE(dialogs->Filter()->ActiveSelf());
    // A handle can be tested after the object is destroyed, which a plain pointer could not.
    engine::Handle<engine::SceneObject> object(&dialog->Owner());
    dialogs->RemoveAll();
    // Filter and count are checked at once, before a frame runs; the object is checked after one.
    EXPECT_FALSE(dialogs->Filter()->ActiveSelf());
    EXPECT_EQ(dialogs->OpenCount(), 0);
    engine->RunFrame();
    EXPECT_FALSE(object);
}

TEST_F(DialogManagerTest, ConvertArgAcceptsItsClassAndNamesAnyOtherArgument) {
    auto quit = std::make_shared<game::ApplicationQuitDialogArgument>();
    EXPECT_EQ(game::DialogBase::ConvertArg<game::ApplicationQuitDialogArgument>(quit), quit);
    // Has to come before the refused conversions, whose errors stay in the same log.
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(game::DialogBase::ConvertArg<game::ApplicationQuitDialogArgument>(nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "null is different arg"));
    EXPECT_EQ(game::DialogBase::ConvertArg<game::ApplicationQuitDialogArgument>(std::make_shared<OtherArgument>()),
              nullptr);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "OtherArgument is different arg"));
}

}  // namespace
