/*
 * Copies engine log entries into a text label. Init registers a listener that queues each entry
 * for the main thread, where OnLogReceived drops repeats and colours by level, and AddMessage
 * appends and trims. OnDestroy ends the listening.
 */
#include "kit/core/popups/BLDebugConsole.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "kit/core/tools/MainThreadDispatcher.h"

namespace Brightloop {

VB_COMPONENT(BLDebugConsole);

void BLDebugConsole::Serialize(vb::FieldIO& io) {
    io("_text", _text);
    io("_scrollRect", _scrollRect);
    io("MaxLogSize", MaxLogSize);
}

void BLDebugConsole::Init() {
    // A second Init would otherwise register a second listener.
    if (_listening) return;
    _listening = true;
    MainThreadDispatcher::Get();
    vb::Ref<BLDebugConsole> self(this);
    // Listeners run on the thread that logs; the label is changed on the main thread only.
    _listener = vb::Log::AddListener([self](const vb::LogEntry& entry) {
        // The entry is captured by value because the queued call runs after the listener has
        // returned.
        MainThreadDispatcher::Enqueue([self, entry] {
            // The console may be gone by the time the queued call runs.
            if (BLDebugConsole* console = self.get()) console->OnLogReceived(entry.text, entry.level);
        });
    });
}

void BLDebugConsole::OnDestroy() {
    if (_listening) vb::Log::RemoveListener(_listener);
    _listening = false;
}

void BLDebugConsole::OnLogReceived(const std::string& text, vb::LogLevel type) {
    // Only the text is compared, so the same text at another level is skipped too.
    if (text == _lastMessage) return;
    if (type == vb::LogLevel::Error)
        AddMessage("<color=red>" + text + "</color>\n");
    else if (type == vb::LogLevel::Warning)
        AddMessage("<color=yellow>" + text + "</color>\n");
    else
        AddMessage(text + "\n");
    _lastMessage = text;
}

void BLDebugConsole::AddMessage(const std::string& text) {
    vb::Text* label = _text.get();
    if (!label) return;
    std::string all = label->text() + text;
    // Drops the oldest characters: with a limit of 16000, a text of 16020 loses its first 20. Zero
    // or less means no limit.
    if (MaxLogSize > 0 && all.size() > static_cast<size_t>(MaxLogSize)) all.erase(0, all.size() - MaxLogSize);
    label->SetText(std::move(all));
}

void BLDebugConsole::Clear() {
    if (vb::Text* label = _text.get()) label->SetText("");
}

}  // namespace Brightloop
