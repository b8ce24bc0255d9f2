// The title screen and its skin shop, started as `roadwheel --title` is, through taps on the
// real buttons.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/ingame/CarUserControl.h"
#include "game/title/ApplicationQuitDialog.h"
#include "game/title/CharacterSpriteLoader.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
#include "support/TitleSession.h"

namespace {

using testing_support::States;

// Adds the sprite look-ups and the way into the skin shop that the tests below share.
class TitleScreenTest : public testing_support::TitleSession {
protected:
    // The sprite the preview of a stage shows.
    const engine::Sprite* PreviewSprite() {
        // Gives null when the preview root is missing or still empty, so a comparison with a real
        // sprite fails instead of crashing.
        engine::SceneObject* root = TitleObject("StartView/StageFrame/StageRoot");
        if (root == nullptr || root->Children().empty()) return nullptr;
        return root->Children().front()->GetComponent<engine::Image>()->GetSprite().get();
    }
    // The first Idle frame stands for the skin. Sprites are compared by address, so a match means
    // the same loaded sprite and not merely an equal picture.
    const engine::Sprite* SkinSprite(int skinId) {
        return game::CharacterSpriteLoader::LoadSpriteList(skinId, "Idle", 1).front().get();
    }
    // The two views take turns: opening the shop hides the start view, so its buttons need the
    // shop closed first.
    void OpenSkinView() {
        TapTitle("StartView/SkinButton");
        ASSERT_TRUE(TitleObject("SkinView")->ActiveSelf());
        ASSERT_FALSE(TitleObject("StartView")->ActiveSelf());
    }
};

class TitleScreenStageTest : public TitleScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(TitleScreenStageTest, ShowsTheSavedStageItsPreviewAndThePoints) {
    int stage = GetParam();
    // Stage 1 is left unsaved, so that case covers the default value and stage 13 covers a stored
    // one.
    if (stage != 1) game::StandardSaveData::SaveStageId(stage);  // 1: a fresh install
    WaitForTitleScreen();
    EXPECT_EQ(TitleText("StartView/StageNo"), "STAGE " + std::to_string(stage));
    EXPECT_EQ(Points(), "0");
    // The number is padded to three digits: stage 13 gives Stage_013.
    std::string preview = fmt::format("Stage_{:03d}", stage);
    EXPECT_EQ(TitleObject("StartView/StageFrame/StageRoot")->Children().front()->Name(), preview);
    EXPECT_EQ(PreviewSprite(), engine->Resources().Load<engine::Sprite>("Stage/Top/" + preview).get());
    EXPECT_TRUE(TitleObject("StartView")->ActiveSelf());
    EXPECT_FALSE(TitleObject("SkinView")->ActiveSelf());
    EXPECT_TRUE(log.Texts(engine::LogKind::Error).empty());
    EXPECT_TRUE(log.Texts(engine::LogKind::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(FreshAndAfterStageTwelve, TitleScreenStageTest, ::testing::Values(1, 13));

TEST_F(TitleScreenTest, TheSkinViewListsEverySkinByPriceThenIdWithPricesOnlyOnSkinsNotOwned) {
    WaitForTitleScreen();
    OpenSkinView();
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(OwnedSkins(), (std::vector<int>{1, 2, 3}));  // the free ones
    // Skins 1 to 3 are owned from the start, so a price is expected from id 4 on.
    for (int id : ListedIds()) EXPECT_EQ(PriceShown(id), id > 3) << "skin " << id;
    EXPECT_EQ(SelectIconsOn(), std::vector<int>{1});
    EXPECT_EQ(game::CharacterSkinSaveData::LoadSelectCharacterSkinId(), 1);
    // Each node shows its skin's picture; the preview shows the selected skin.
    EXPECT_EQ(Node(7).Owner().Find("Thumbnail/Image")->GetComponent<engine::Image>()->GetSprite().get(), SkinSprite(7));
    EXPECT_EQ(TitleObject("SkinView/Preview/Image")->GetComponent<engine::Image>()->GetSprite().get(), SkinSprite(1));

    // The handle turns false if the list is destroyed, so checking it after the close shows that
    // the same controller lived on.
    engine::Handle<game::CharacterSelectController> list(&SkinList());
    TapTitle("SkinView/CloseButton");  // back to the start view, nothing set up again
    EXPECT_TRUE(TitleObject("StartView")->ActiveSelf());
    EXPECT_FALSE(TitleObject("SkinView")->ActiveSelf());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Nodes().size(), 10u);
}

TEST_F(TitleScreenTest, BuyingWithEnoughPointsShowsBothBalancesThenPaysOwnsAndSelectsTheSkinInPlace) {
    // Saved before the title screen starts, so that its points label shows 1000 from the
    // beginning.
    game::StandardSaveData::SavePoint(1000);
    WaitForTitleScreen();
    EXPECT_EQ(Points(), "1000");
    OpenSkinView();
    // A copy of the handles taken before the purchase, to be compared with the list afterwards.
    std::vector<engine::Handle<game::CharacterSkinNodeController>> nodesBefore = SkinList().Nodes();

    TapSkin(5);  // price 500
    ASSERT_NE(TopDialog(), nullptr);
    ASSERT_NE(TopDialog()->GetComponent<game::PurchaseDialog>(), nullptr);
    EXPECT_TRUE(FilterOn());
    EXPECT_EQ(DialogText("Panel/BeforePoint"), "1000");
    // The balance after the purchase: 1000 less the price of 500.
    EXPECT_EQ(DialogText("Panel/AfterPoint"), "500");
    EXPECT_EQ(DialogText("Panel/Thumbnail/Price/Text"), "500");
    EXPECT_EQ(TopDialog()->Find("Panel/Thumbnail/Image")->GetComponent<engine::Image>()->GetSprite().get(),
              SkinSprite(5));

    TapDialogButton("Panel/YesButton");
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_FALSE(FilterOn());
    // The dialog only showed the new balance; the payment is saved once Yes is tapped.
    EXPECT_EQ(game::StandardSaveData::LoadPoint(), 500);
    EXPECT_EQ(OwnedSkins(), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(game::CharacterSkinSaveData::LoadSelectCharacterSkinId(), 5);
    EXPECT_EQ(SelectIconsOn(), std::vector<int>{5});
    EXPECT_FALSE(PriceShown(5));
    EXPECT_EQ(Points(), "500");  // the title's label, while the skin view stays open
    EXPECT_TRUE(TitleObject("SkinView")->ActiveSelf());
    EXPECT_EQ(TitleObject("SkinView/Preview/Image")->GetComponent<engine::Image>()->GetSprite().get(), SkinSprite(5));
    // The same nodes: the list was not rebuilt.
    ASSERT_EQ(SkinList().Nodes().size(), nodesBefore.size());
    // Both checks are needed: the first fails if an old node was destroyed, the second if a node
    // was replaced or moved to another place in the list.
    for (std::size_t i = 0; i < nodesBefore.size(); ++i) {
        EXPECT_TRUE(nodesBefore[i]);
        EXPECT_EQ(SkinList().Nodes()[i].Get(), nodesBefore[i].Get());
    }
}

TEST_F(TitleScreenTest, CancellingThePurchaseBuysNothing) {
    game::StandardSaveData::SavePoint(1000);
    WaitForTitleScreen();
    OpenSkinView();
    // Skin 6 costs 800, within the 1000 points, so the dialog being cancelled is the purchase
    // dialog.
    TapSkin(6);
    TapDialogButton("Panel/NoButton");
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_EQ(game::StandardSaveData::LoadPoint(), 1000);
    EXPECT_EQ(OwnedSkins(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SelectIconsOn(), std::vector<int>{1});
    EXPECT_TRUE(PriceShown(6));
}

TEST_F(TitleScreenTest, AnUnownedSkinOpensThePurchaseDialogExactlyWhenThePointsReachItsPrice) {
    struct Case {
        int points;
        bool purchase;
    };
    // The two sides of the limit for a price of 300: 299 is one short, and 300 is just enough, so
    // an equal balance must count as enough.
    for (Case c : {Case{299, false}, Case{300, true}}) {
        SCOPED_TRACE(c.points);
        game::StandardSaveData::SavePoint(c.points);
        // The first pass opens the title and the shop, and the second finds both still open. The
        // 300 points are therefore saved under a running shop, and the tap has to go by the new
        // balance, not by the 299 it started with.
        if (!engine->Scenes().FindFirst<game::TitleManager>()) WaitForTitleScreen();
        if (!TitleObject("SkinView")->ActiveSelf()) OpenSkinView();
        TapSkin(4);  // price 300
        ASSERT_NE(TopDialog(), nullptr);
        EXPECT_EQ(TopDialog()->GetComponent<game::PurchaseDialog>() != nullptr, c.purchase);
        // Together with the line above, this makes sure that the dialog is of exactly one of the
        // two kinds.
        EXPECT_EQ(TopDialog()->GetComponent<game::NoPointDialog>() != nullptr, !c.purchase);
        TapDialogButton(c.purchase ? "Panel/NoButton" : "Panel/OkButton");
        EXPECT_EQ(Dialogs().OpenCount(), 0);
        EXPECT_EQ(game::StandardSaveData::LoadPoint(), c.points);
    }
}

TEST_F(TitleScreenTest, TappingAnOwnedSkinSelectsItAndMovesTheIcon) {
    WaitForTitleScreen();
    OpenSkinView();
    TapSkin(3);
    // An owned skin is selected at once, with no dialog in between.
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_EQ(game::CharacterSkinSaveData::LoadSelectCharacterSkinId(), 3);
    EXPECT_EQ(SelectIconsOn(), std::vector<int>{3});
    EXPECT_EQ(TitleObject("SkinView/Preview/Image")->GetComponent<engine::Image>()->GetSprite().get(), SkinSprite(3));
}

TEST_F(TitleScreenTest, StartGoesOnIntoTheStageAndTheCarWearsTheBoughtSkin) {
    // Exactly the price of skin 6, so the purchase leaves 0 points, as checked at the end.
    game::StandardSaveData::SavePoint(800);
    WaitForTitleScreen();
    OpenSkinView();
    TapSkin(6);  // price 800, body colour #8A4FD8
    TapDialogButton("Panel/YesButton");
    // The start button belongs to the start view, which stays hidden until the shop is closed.
    TapTitle("SkinView/CloseButton");
    TapTitle("StartView/StartButton");
    // This is the Title state inside the stage, not the title screen, whose manager must be gone
    // by then.
    ASSERT_TRUE(RunUntil([&] { return InState(States::Title); }));
    EXPECT_EQ(engine->Scenes().FindFirst<game::TitleManager>(), nullptr);
    auto* body =
        engine->Scenes().FindFirst<game::CarUserControl>()->Owner().Find("Body")->GetComponent<engine::MeshRenderer>();
    // Colours are held as floats from 0 to 1. Rounding comes before the cast because the cast cuts
    // off the fraction: 0x8A is 138, and a product of 137.99 would otherwise become 137.
    EXPECT_EQ(glm::u8vec4(glm::round(body->Color() * 255.0f)), glm::u8vec4(0x8A, 0x4F, 0xD8, 0xFF));
    EXPECT_EQ(game::StandardSaveData::LoadPoint(), 0);
}

TEST_F(TitleScreenTest, TheLinksOpenThePrivacyPolicyAndTermsPagesOfTheSite) {
    WaitForTitleScreen();
    TapTitle("StartView/PrivacyPolicyButton");
    TapTitle("StartView/TermsOfServiceButton");
    // Compares the whole list, so the order of the taps counts and an extra page would fail the
    // test.
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{"https://roadwheel.example.com/hc/privacy/",
                                                      "https://roadwheel.example.com/hc/toc/"}));
}

TEST_F(TitleScreenTest, TheBackKeyOnTheTitleOpensTheQuitDialogOverTheShop) {
    WaitForTitleScreen();
    OpenSkinView();
    PressBack();
    // The second press must not stack another dialog, so the count below stays at 1.
    PressBack();
    EXPECT_EQ(Dialogs().OpenCount(), 1);
    ASSERT_NE(TopDialog()->GetComponent<game::ApplicationQuitDialog>(), nullptr);
    // Game time stands still while the quit dialog is open, and No sets it going again.
    EXPECT_EQ(TimeScale(), 0.0f);
    TapSkin(3);  // the filter lies over the list
    // Still the skin a fresh install starts with, so the tap on skin 3 did not get through.
    EXPECT_EQ(game::CharacterSkinSaveData::LoadSelectCharacterSkinId(), 1);
    TapDialogButton("Panel/NoButton");
    EXPECT_EQ(TimeScale(), 1.0f);
}

}  // namespace
