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
#include "game/title/DialogManager.h"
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
#include "game/widgets/PlayAnimationOnActivate.h"
#include "game/widgets/SyncAnimator.h"
#include "game/widgets/SyncAnimatorElement.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/WaitClickButton.h"

namespace game {

void RegisterGameTypes(engine::Engine& engine) {
    engine::ComponentRegistry& registry = engine.Registry();
    registry.Register<StateMachineRunner>("StateMachineRunner");
    registry.Register<Global>("Global");
    registry.Register<CourseLine>("CourseLine");
    registry.Register<StageSky>("StageSky");
    registry.Register<InGameManager>("InGameManager");
    registry.Register<InGameTransition>("InGameTransition");
    registry.Register<InGameUI>("InGameUI");
    registry.Register<BootManager>("BootManager");
    registry.Register<PlayBgmOnStart>("PlayBgmOnStart");
    registry.Register<SetupManager>("SetupManager");
    registry.Register<SceneTransitionManager>("SceneTransitionManager");
    registry.Register<DialogManager>("DialogManager");
    registry.Register<MainCamera>("MainCamera");
    registry.Register<SkySphere>("SkySphere");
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
    registry.Register<ActionCollider>("ActionCollider");
    registry.Register<ActionCollider2D>("ActionCollider2D");
    registry.Register<CharaBase>("CharaBase");
    registry.Register<CharaRenderer>("CharaRenderer");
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

    engine::RegisterRecordAsset<GlobalParam>(engine.Resources());
    // The SDK keys and ad switches are read where they are used; a bad one stops the start here.
    AdSettings::Read(engine.Settings());
}

}  // namespace game
