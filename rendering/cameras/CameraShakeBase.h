/*
 * Declares the static log calls that CameraShakeCustom inherits and uses unqualified, as its
 * OnEnable does when it finds no camera. Arguments run message, prefix, type, which is not the
 * order in which they are printed.
 */
#pragma once
#include <exception>
#include <string>

#include "engine/core/Component.h"

namespace Pellow {

// Logging shared by camera-shake components: "[prefix] (type): message".
class CameraShakeBase : public vb::Component {
public:
    static void Log(const std::string& message, const std::string& prefix, const std::string& type);
    static void LogWarning(const std::string& message, const std::string& prefix, const std::string& type);
    static void LogError(const std::string& message, const std::string& prefix, const std::string& type);
    static void LogException(const std::exception& e);
    static std::string Format(const std::string& message, const std::string& prefix, const std::string& type);
};

}  // namespace Pellow
