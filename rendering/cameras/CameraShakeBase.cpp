/*
 * Gives camera shakes one log line format for three severities; Format builds the text and the
 * engine log receives it.
 */
#include "rendering/cameras/CameraShakeBase.h"

#include "engine/core/Log.h"

namespace Pellow {

// For example, "done" with prefix "Shake" and type "Info" gives "[Shake] (Info): done".
std::string CameraShakeBase::Format(const std::string& message, const std::string& prefix, const std::string& type) {
    return "[" + prefix + "] (" + type + "): " + message;
}

void CameraShakeBase::Log(const std::string& message, const std::string& prefix, const std::string& type) {
    vb::Log::Info(Format(message, prefix, type));
}

void CameraShakeBase::LogWarning(const std::string& message, const std::string& prefix, const std::string& type) {
    vb::Log::Warning(Format(message, prefix, type));
}

void CameraShakeBase::LogError(const std::string& message, const std::string& prefix, const std::string& type) {
    vb::Log::Error(Format(message, prefix, type));
}

// Logs the exception's own text as an error, without prefix or type.
void CameraShakeBase::LogException(const std::exception& e) { vb::Log::Error(e.what()); }

}  // namespace Pellow
