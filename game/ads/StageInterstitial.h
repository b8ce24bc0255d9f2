#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/tasks/FrameTask.h"

namespace game {

// Interstitials between stages, as a template user configures them: with
// ads.interstitialEveryNthNext = N > 0 every Nth press of the result screen's NEXT shows the
// placement ads.stageInterstitialPlacement before the next stage loads (the agent's placement
// limit caps them); 0 (the default) leaves the flow as it is. It loads the first interstitial
// before its first frame and the next one after each break. Lives under the kept-alive
// managers, after AdManager, so the agent is initialised when it loads.
class StageInterstitial : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<StageInterstitial>&) {}

    // The live one, or nullptr without a log line (scenes without ads have none).
    static StageInterstitial* Find();

    void OnBeforeFirstFrame() override;
    // Awaited by the result screen's NEXT before it fades out; ends at once when no break is due.
    engine::FrameTask StageClearedRoutine();

    int NextCount() const { return m_nextCount; }

private:
    int m_everyNthNext = 0;
    int m_nextCount = 0;
};

}  // namespace game
