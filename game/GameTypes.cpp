/*
 * Tells a constructed engine about the game's types in one straight pass with no branches.
 * Component classes go first, each into the component registry under a text name; one record asset
 * type then goes to the engine's resources, and the ad settings are read last. The registry,
 * resources and settings are all reached through the engine passed in, so it has to exist before
 * the call, and the code keeps no state of its own. The save fuzz harness shows the order: fill
 * the options, construct the engine, call this once, and only then use the game's code.
 */
#include "game/GameTypes.h"

#include "engine/content/RecordAsset.h"
#include "engine/engine/Engine.h"
#include "game/action/Marukage.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AttributionStarter.h"
#include "game/ads/BannerController.h"
#include "game/ads/DummyVideoController.h"
#include "game/ads/InterstitialController.h"
#include "game/ads/RewardVideoController.h"
#include "game/ads/SocialSdkManager.h"
#include "game/ads/StageInterstitial.h"
#include "game/action/MarukageBall.h"
#include "game/framework/CameraSizeUpdater.h"
#include "game/framework/StateMachineRunner.h"
#include "game/ingame/CourseLine.h"
#include "game/ingame/StageSky.h"
#include "game/action/ActionCollider.h"
#include "game/action/ActionCollider2D.h"
#include "game/action/CharaBase.h"
#include "game/action/CharaRenderer.h"
#include "game/action/Controller.h"
#include "game/action/Playground.h"
#include "game/action/PlaygroundChara.h"
#include "game/action/PlaygroundController.h"
#include "game/action/PlaygroundTarget.h"
#include "game/action/PowerCharge.h"
#include "game/framework/StateMachineRunner.h"
#include "game/ingame/CarSkin.h"
#include "game/ingame/CarUserControl.h"
#include "game/ingame/CrashCollider.h"
#include "game/ingame/DeadZone.h"
#include "game/ingame/Goal.h"
#include "game/ingame/OutsideCameraChecker.h"
#include "game/ingame/Global.h"
#include "game/ingame/GlobalParam.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/InGameTransition.h"
#include "game/ingame/InGameUI.h"
#include "game/scenes/BootManager.h"
#include "game/sound/PlayBgmOnStart.h"
#include "game/scenes/SetupManager.h"
#include "game/scenes/SceneTransitionManager.h"
#include "game/title/AndroidBackKeyManager.h"
#include "game/title/ApplicationManager.h"
#include "game/title/ApplicationQuitDialog.h"
#include "game/title/ContinueDialog.h"
#include "game/title/ResultDialog.h"
#include "game/title/DialogManager.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
#include "game/title/ThumbnailController.h"
#include "game/title/CharacterSelectController.h"
#include "game/title/CharacterSkinNodeController.h"
#include "game/title/ResultManager.h"
#include "game/title/ResultTransition.h"
#include "game/title/SkinSelectViewController.h"
#include "game/title/StartViewController.h"
#include "game/title/TitleManager.h"
#include "game/title/TitleTransition.h"
#include "game/ingame/MainCamera.h"
#include "game/ingame/SkySphere.h"
#include "game/sound/AnimationEvent.h"
#include "game/sound/AudioManager.h"
#include "game/sound/ButtonWithSound.h"
#include "game/scenes/FadeManager.h"
#include "game/scenes/LoadingManager.h"
#include "game/widgets/AnimationCountText.h"
#include "game/widgets/HpGaugeController.h"
#include "game/widgets/IconText.h"
#include "game/widgets/NumberSpriteController.h"
#include "game/widgets/OneShotEffectController.h"
#include "game/debug/DebugFunctionAdditive1.h"
#include "game/debug/DebugFunctionAdditive2.h"
#include "game/debug/DebugFunctionBackTitle.h"
#include "game/debug/DebugFunctionDebugLog.h"
#include "game/debug/DebugFunctionDeleteSaveData.h"
#include "game/debug/DebugFunctionManager.h"
#include "game/debug/DebugFunctionSwitchAdvertisingMode.h"
#include "game/debug/DebugFunctionTimeScale.h"
#include "game/debug/FpsDisplay.h"
#include "game/debug/Test.h"
#include "game/debug/LogMessageNode.h"
#include "game/debug/LogViewerDemo.h"
#include "game/debug/LogMessageWindow.h"
#include "game/widgets/PlayAnimationOnActivate.h"
#include "game/widgets/RecyclingScrollContent.h"
#include "game/widgets/SyncAnimator.h"
#include "game/widgets/SyncAnimatorElement.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/WaitClickButton.h"

namespace game {

// Works on whichever engine it is given and has no guard against a second call on the same one;
// the fuzz harness gets a single call by running it inside the initializer of a static. A new
// component needs two edits in this file: its header among the includes, because the template
// argument must be a complete class, and a line in the list below. The function returns nothing,
// so a caller gets no status to test.
void RegisterGameTypes(engine::Engine& engine) {
    // Bound as a reference so that the calls below fill the engine's own registry; a copy would
    // take the registrations and lose them on return.
    engine::ComponentRegistry& registry = engine.Registry();
    // The text name is written out separately from the class, so the compiler does not check that
    // the two agree. Renaming a class with a tool changes the template argument and may leave the
    // string behind. The names carry no namespace: game::StateMachineRunner is entered as plain
    // StateMachineRunner.
    registry.Register<StateMachineRunner>("StateMachineRunner");
    registry.Register<Global>("Global");
    registry.Register<CourseLine>("CourseLine");
    registry.Register<StageSky>("StageSky");
    registry.Register<InGameManager>("InGameManager");
    registry.Register<CarSkin>("CarSkin");
    registry.Register<InGameTransition>("InGameTransition");
    registry.Register<InGameUI>("InGameUI");
    registry.Register<BootManager>("BootManager");
    registry.Register<PlayBgmOnStart>("PlayBgmOnStart");
    registry.Register<SetupManager>("SetupManager");
    registry.Register<SceneTransitionManager>("SceneTransitionManager");
    registry.Register<DialogManager>("DialogManager");
    registry.Register<ApplicationQuitDialog>("ApplicationQuitDialog");
    registry.Register<PurchaseDialog>("PurchaseDialog");
    registry.Register<NoPointDialog>("NoPointDialog");
    registry.Register<ContinueDialog>("ContinueDialog");
    registry.Register<ResultDialog>("ResultDialog");
    registry.Register<ThumbnailController>("ThumbnailController");
    registry.Register<TitleManager>("TitleManager");
    registry.Register<TitleTransition>("TitleTransition");
    registry.Register<StartViewController>("StartViewController");
    registry.Register<SkinSelectViewController>("SkinSelectViewController");
    registry.Register<CharacterSelectController>("CharacterSelectController");
    registry.Register<CharacterSkinNodeController>("CharacterSkinNodeController");
    registry.Register<ResultManager>("ResultManager");
    registry.Register<ResultTransition>("ResultTransition");
    registry.Register<AndroidBackKeyManager>("AndroidBackKeyManager");
    registry.Register<ApplicationManager>("ApplicationManager");
    registry.Register<MainCamera>("MainCamera");
    registry.Register<SkySphere>("SkySphere");
    // On each late frame this one puts its node at m_forceHeight and keeps only the yaw of its
    // rotation: a node at (3, 2.5, 4) with a height of 0.1 ends at (3, 0.1, 4). Under a parent
    // chain whose scales are exactly one, it reaches the same place through local coordinates,
    // adding a world drop of 0.1 - 2.5 = -2.4 turned into the parent's axes.
    registry.Register<Marukage>("Marukage");
    registry.Register<MarukageBall>("MarukageBall");
    registry.Register<AudioManager>("AudioManager");
    registry.Register<AnimationEvent>("AnimationEvent");
    registry.Register<ButtonWithSound>("ButtonWithSound");
    registry.Register<CameraSizeUpdater>("CameraSizeUpdater");
    registry.Register<LoadingManager>("LoadingManager");
    registry.Register<FadeManager>("FadeManager");
    registry.Register<OneShotEffectController>("OneShotEffectController");
    registry.Register<PlayAnimationOnActivate>("PlayAnimationOnActivate");
    registry.Register<SyncAnimator>("SyncAnimator");
    registry.Register<SyncAnimatorElement>("SyncAnimatorElement");
    registry.Register<WaitClickButton>("WaitClickButton");
    registry.Register<RecyclingScrollContent>("RecyclingScrollContent");
    registry.Register<LogMessageWindow>("LogMessageWindow");
    registry.Register<LogMessageNode>("LogMessageNode");
    registry.Register<LogViewerDemo>("LogViewerDemo");
    // The debug components from here on are registered with no build switch around them, so their
    // names are known wherever this function runs.
    registry.Register<DebugFunctionAdditive1>("DebugFunctionAdditive1");
    registry.Register<DebugFunctionAdditive2>("DebugFunctionAdditive2");
    registry.Register<DebugFunctionBackTitle>("DebugFunctionBackTitle");
    registry.Register<DebugFunctionDebugLog>("DebugFunctionDebugLog");
    registry.Register<DebugFunctionDeleteSaveData>("DebugFunctionDeleteSaveData");
    registry.Register<DebugFunctionManager>("DebugFunctionManager");
    registry.Register<DebugFunctionSwitchAdvertisingMode>("DebugFunctionSwitchAdvertisingMode");
    registry.Register<DebugFunctionTimeScale>("DebugFunctionTimeScale");
    registry.Register<FpsDisplay>("FpsDisplay");
    registry.Register<Test>("Test");
    registry.Register<TextButton>("TextButton");
    registry.Register<IconText>("IconText");
    registry.Register<NumberSpriteController>("NumberSpriteController");
    registry.Register<AnimationCountText>("AnimationCountText");
    registry.Register<HpGaugeController>("HpGaugeController");
    registry.Register<CarUserControl>("CarUserControl");
    registry.Register<Goal>("Goal");
    registry.Register<DeadZone>("DeadZone");
    registry.Register<CrashCollider>("CrashCollider");
    registry.Register<OutsideCameraChecker>("OutsideCameraChecker");
    // Its Describe offers only the _collider field. The enter, stay and exit callbacks cannot come
    // from loaded data, so a fresh component ignores trigger events until code sets them; the 2D
    // variant on the next line works the same way, with contact callbacks added.
    registry.Register<ActionCollider>("ActionCollider");
    registry.Register<ActionCollider2D>("ActionCollider2D");
    // Registered as a component in its own right as well as serving as a base. Its Describe reads
    // the renderer, rigid body and animator, while the CharaRenderer and Controller are looked up
    // before the first frame and need no entry in the data.
    registry.Register<CharaBase>("CharaBase");
    // CharaBase searches its own object and active children for this one; without it,
    // CharaBase::IsRendered stays false.
    registry.Register<CharaRenderer>("CharaRenderer");
    // Finds its CharaBase on the same object, and CharaBase finds it the same way, so the two
    // belong on one object.
    registry.Register<Controller>("Controller");
    registry.Register<PowerCharge>("PowerCharge");
    registry.Register<Playground>("Playground");
    registry.Register<PlaygroundChara>("PlaygroundChara");
    registry.Register<PlaygroundController>("PlaygroundController");
    registry.Register<PlaygroundTarget>("PlaygroundTarget");

    registry.Register<AdManager>("AdManager");
    registry.Register<RewardVideoController>("RewardVideoController");
    registry.Register<InterstitialController>("InterstitialController");
    registry.Register<BannerController>("BannerController");
    registry.Register<DummyVideoController>("DummyVideoController");
    registry.Register<SocialSdkManager>("SocialSdkManager");
    registry.Register<AttributionStarter>("AttributionStarter");
    registry.Register<StageInterstitial>("StageInterstitial");

    // Record assets go through the resources and not the component registry, and no text name is
    // passed here: the type alone is the argument.
    engine::RegisterRecordAsset<GlobalParam>(engine.Resources());
    // The SDK keys and ad switches are read where they are used; a bad one stops the start here.
    AdSettings::Read(engine.Settings());
}

}  // namespace game
