#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

// The log's kinds by name, for content.
template <>
struct engine::EnumTraits<engine::LogKind> {
    using K = engine::LogKind;
    static constexpr std::array values{K::Error, K::Assert, K::Warning, K::Log, K::Exception};
    static constexpr std::array<std::string_view, 5> names{"Error", "Assert", "Warning", "Log", "Exception"};
};

namespace game {

// The log viewer's demo: writes its editor-set messages to the engine log before its first
// frame, one kind each, so the viewer of a panel kept with the developer tools has lines of
// every colour to show.
class LogViewerDemo : public engine::Component {
public:
    struct Message {
        engine::LogKind kind = engine::LogKind::Log;
        std::string text;

        static void Describe(engine::FieldTable<Message>& d) {
            d.Field("kind", &Message::kind).Field("text", &Message::text);
        }
    };

    static void Describe(engine::ComponentDescriptor<LogViewerDemo>& d) {
        d.Field("m_messages", &LogViewerDemo::m_messages);
    }

    void OnBeforeFirstFrame() override {
        for (const Message& message : m_messages) engine::Log::Write(message.kind, message.text);
    }

private:
    std::vector<Message> m_messages;
};

}  // namespace game
