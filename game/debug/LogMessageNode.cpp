#include "game/debug/LogMessageNode.h"

namespace game {

void LogMessageNode::UpdateItem(const std::shared_ptr<IListItemData>& data) {
    _nodeData = std::dynamic_pointer_cast<LogMessageNodeData>(data);
    if (_nodeData == nullptr) return;
    if (engine::TextLabel* text = _text.Get()) text->SetText(_nodeData->Text);
}

void LogMessageNode::OnClickButton() {
    // Held here: the action may recycle this view, which replaces _nodeData.
    std::shared_ptr<LogMessageNodeData> data = _nodeData;
    if (data == nullptr || !data->OnClickAction) return;
    LogMessageNodeData::ClickAction action = data->OnClickAction;
    action(data->StackTrace);
}

}  // namespace game
