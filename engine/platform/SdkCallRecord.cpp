/*
 * Logs and traces each call before keeping it, because storing it moves the string away.
 */
#include "engine/platform/SdkCallRecord.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

void SdkCallRecord::Record(std::string call) {
    Log::Info(m_sdkName + ": " + call);
    Trace::WriteFormat(kTraceFormat, m_sdkName, call);
    m_calls.push_back(std::move(call));
}

}  // namespace engine
