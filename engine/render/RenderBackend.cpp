#include "engine/render/RenderBackend.h"

namespace engine {

std::vector<UiRun> SplitUiRuns(const UiDrawList& list) {
    std::vector<UiRun> runs;
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        const Texture* texture = list.quads[i].texture;
        if (!runs.empty() && runs.back().texture == texture) {
            ++runs.back().quadCount;
        } else {
            runs.push_back({texture, i, 1});
        }
    }
    return runs;
}

int CountUiRuns(const UiDrawList& list) {
    int runs = 0;
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        if (i == 0 || list.quads[i].texture != list.quads[i - 1].texture) ++runs;
    }
    return runs;
}

}  // namespace engine
