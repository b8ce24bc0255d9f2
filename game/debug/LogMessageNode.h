#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/TextLabel.h"
#include "game/debug/LogMessageNodeData.h"
#include "game/widgets/ListItemBase.h"

#include <memory>

namespace game {

// The item view of the log viewer's list: one message line; a tap shows its stack trace.
class LogMessageNode : public ListItemBase {
public:
    static void Describe(engine::ComponentDescriptor<LogMessageNode>& d) {
        d.Field("_text", &LogMessageNode::_text).Operation("OnClickButton", &LogMessageNode::OnClickButton);
    }

    // Shows a log line; any other kind of entry is dropped and the label left as it was.
    void UpdateItem(const std::shared_ptr<IListItemData>& data) override;
    // Calls the entry's action with its stack trace.
    void OnClickButton();

    const std::shared_ptr<LogMessageNodeData>& NodeData() const { return _nodeData; }

private:
    engine::Handle<engine::TextLabel> _text;
    std::shared_ptr<LogMessageNodeData> _nodeData;
};

}  // namespace game
