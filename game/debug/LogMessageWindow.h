#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "game/widgets/RecyclingScrollContent.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// The in-game log viewer: once initialised it lists every message of the engine log, yellow
// for warnings and red for errors, asserts and exceptions, and shows a message's stack trace
// when its line is tapped. A red message whose stack trace was listed before is left out.
// Its states: closed, list, stack trace.
class LogMessageWindow : public engine::Component {
public:
    // Margin taken off the canvas's reference width for the stack-trace text, canvas units.
    static constexpr float Spacing = 50.0f;
    static constexpr const char* kYellowOpen = "<color=yellow>";
    static constexpr const char* kRedOpen = "<color=red>";
    static constexpr const char* kColorClose = "</color>";

    static void Describe(engine::ComponentDescriptor<LogMessageWindow>& d);

    ~LogMessageWindow() override;

    // Sizes the stack-trace text and starts capturing the log (once; later calls only resize).
    void Initialize();
    // Opens on the list, whatever was shown before.
    void Show();
    void Hide();
    // The log's message handler.
    void UpdateLogText(const std::string& text, const std::string& stackTrace, engine::LogKind type);
    void ShowStackTrace(const std::string& text);
    // Empties the list and the stack-trace text; stack traces already seen stay filtered.
    void OnClickResetButton();
    void OnClickBackButton();

    void OnDestroyed() override;

private:
    void Unsubscribe();

    engine::Handle<engine::Canvas> _canvasScaler;
    engine::Handle<engine::SceneObject> _windowObject;
    engine::Handle<engine::SceneObject> _logListObject;
    engine::Handle<RecyclingScrollContent> _recyclingScrollContent;
    engine::Handle<engine::SceneObject> _stackTraceObject;
    engine::Handle<engine::TextLabel> _stackTraceText;
    engine::Handle<engine::LayoutRect> _stackTraceRect;
    float _textWidth = 0.0f;  // canvas units
    std::vector<std::string> _stackTraceList;
    std::optional<engine::Log::ListenerId> m_listener;
    bool m_inHandler = false;  // a message written while one is listed is not listed
};

}  // namespace game
