#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class GameObject;
class Transform;
}  // namespace vb

namespace Pellow {

class FeedbackNotification;

// The feedback toasts: one at a time, each shown for 1.5 s. Registered as a service while it lives.
class NotificationService : public vb::Component {
public:
    static constexpr float cDelaySeconds = 0.1f;
    static constexpr float cShowSeconds = 1.5f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    // Ignored while a toast shows; otherwise shows the text after a moment.
    void ShowFeedbackNotification(const std::string& text);
    FeedbackNotification* Feedback() const { return _feedbackNotification.get(); }
    // Every text accepted, oldest first.
    const std::vector<std::string>& shownTexts() const { return _shown; }

    // An object with the service and its toast (a plate near the top of the screen) under the parent.
    static vb::GameObject* Create(vb::Transform* parent);

private:
    vb::Routine ShowRoutine(std::string text);

    vb::Ref<FeedbackNotification> _feedbackNotification;
    bool _busy = false;
    std::vector<std::string> _shown;
};

}  // namespace Pellow
