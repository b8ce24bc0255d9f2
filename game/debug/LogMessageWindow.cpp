/*
 * Turns engine log messages into coloured list entries and switches between the list and one
 * entry's stack trace. Initialize subscribes to the log; from then on each message goes through
 * UpdateLogText, which tags it, filters repeated errors and adds an entry whose tap action leads
 * back to ShowStackTrace. Capture does not depend on the window being open, so Show can reveal
 * lines logged while it was hidden.
 */
#include "game/debug/LogMessageWindow.h"

#include "engine/scene/SceneObject.h"
#include "game/debug/LogMessageNodeData.h"

#include <algorithm>
#include <memory>

namespace game {

namespace {

void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

void LogMessageWindow::Describe(engine::ComponentDescriptor<LogMessageWindow>& d) {
    d.Field("_canvasScaler", &LogMessageWindow::_canvasScaler)
        .Field("_windowObject", &LogMessageWindow::_windowObject)
        .Field("_logListObject", &LogMessageWindow::_logListObject)
        .Field("_recyclingScrollContent", &LogMessageWindow::_recyclingScrollContent)
        .Field("_stackTraceObject", &LogMessageWindow::_stackTraceObject)
        .Field("_stackTraceText", &LogMessageWindow::_stackTraceText)
        .Field("_stackTraceRect", &LogMessageWindow::_stackTraceRect)
        .Operation("OnClickResetButton", &LogMessageWindow::OnClickResetButton)
        .Operation("OnClickBackButton", &LogMessageWindow::OnClickBackButton);
}

// The listener captures this window by raw pointer, so it has to be gone before the window is,
// even if OnDestroyed was not called.
LogMessageWindow::~LogMessageWindow() { Unsubscribe(); }

void LogMessageWindow::Initialize() {
    // A reference width of 1080 gives 1030 for the text. Without a canvas the width stays as it
    // was, 0 at first.
    if (const engine::Canvas* canvas = _canvasScaler.Get()) _textWidth = canvas->ReferenceResolution().x - Spacing;
    if (engine::LayoutRect* rect = _stackTraceRect.Get()) rect->SetSizeWithCurrentAnchors(0, _textWidth);
    // A second subscription would list each message twice, and only the last id would be kept for
    // Unsubscribe.
    if (m_listener) return;
    m_listener = engine::Log::Subscribe(
        [this](const engine::LogMessage& message) { UpdateLogText(message.text, message.stackTrace, message.kind); });
}

void LogMessageWindow::OnDestroyed() { Unsubscribe(); }

void LogMessageWindow::Unsubscribe() {
    if (m_listener) engine::Log::Unsubscribe(*m_listener);
    // Clearing the id makes a repeated call harmless: OnDestroyed and the destructor both come
    // here.
    m_listener.reset();
}

void LogMessageWindow::Show() {
    SetActive(_windowObject, true);
    SetActive(_logListObject, true);
    SetActive(_stackTraceObject, false);
}

void LogMessageWindow::Hide() { SetActive(_windowObject, false); }

void LogMessageWindow::UpdateLogText(const std::string& text, const std::string& stackTrace, engine::LogKind type) {
    // Listing a line can itself log (a broken item template); listing that too would never end.
    if (text.empty() || m_inHandler) return;
    std::string line = text;
    std::string trace = stackTrace;
    if (type == engine::LogKind::Warning) {
        line = kYellowOpen + line + kColorClose;
        trace = kYellowOpen + trace + kColorClose;
    } else if (type != engine::LogKind::Log) {
        line = kRedOpen + line + kColorClose;
        trace = kRedOpen + trace + kColorClose;
        // Both sides of the comparison carry colour tags, so a warning or plain message with the
        // same trace does not hide an error.
        if (std::find(_stackTraceList.begin(), _stackTraceList.end(), trace) != _stackTraceList.end()) return;
    }
    // Recorded before the list is looked up, so an error arriving while there is no list still
    // counts as seen.
    _stackTraceList.push_back(trace);
    RecyclingScrollContent* list = _recyclingScrollContent.Get();
    if (list == nullptr) return;
    m_inHandler = true;
    // The trace was copied into the filter above, so it can be moved here. The tap action holds
    // this window by raw pointer and must not run after the window is gone.
    list->AddItemData(std::make_shared<LogMessageNodeData>(
        std::move(line), std::move(trace), [this](const std::string& shown) { ShowStackTrace(shown); }));
    m_inHandler = false;
}

void LogMessageWindow::ShowStackTrace(const std::string& text) {
    SetActive(_logListObject, false);
    SetActive(_stackTraceObject, true);
    if (engine::TextLabel* label = _stackTraceText.Get()) label->SetText(text);
}

void LogMessageWindow::OnClickResetButton() {
    if (RecyclingScrollContent* list = _recyclingScrollContent.Get()) list->Clear();
    if (engine::TextLabel* label = _stackTraceText.Get()) label->SetText("");
}

void LogMessageWindow::OnClickBackButton() {
    SetActive(_logListObject, true);
    SetActive(_stackTraceObject, false);
}

}  // namespace game
