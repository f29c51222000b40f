#pragma once
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "kit/core/BLSingleton.h"

namespace vb {
class Text;
class ScrollRect;
}  // namespace vb

namespace Brightloop {

// The testers' in-game log: every engine log line, from any thread, appended on the main thread to a
// label that keeps the last MaxLogSize characters. A line equal to the one before is shown once.
class BLDebugConsole : public BLSingleton<BLDebugConsole> {
public:
    vb::Ref<vb::Text> _text;
    vb::Ref<vb::ScrollRect> _scrollRect;
    int MaxLogSize = 16000;

    void Serialize(vb::FieldIO& io) override;
    void Init();
    void OnDestroy() override;

    void OnLogReceived(const std::string& text, vb::LogLevel type);
    void AddMessage(const std::string& text);
    void Clear();
    const std::string& lastMessage() const { return _lastMessage; }

private:
    std::string _lastMessage;
    int _listener = 0;
    bool _listening = false;
};

}  // namespace Brightloop
