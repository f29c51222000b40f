#include "ui/widgets/NotificationService.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "ui/widgets/FeedbackNotification.h"

namespace Pellow {

VB_COMPONENT(NotificationService);

using ServiceLocator::Service;

void NotificationService::Serialize(vb::FieldIO& io) { io("_feedbackNotification", _feedbackNotification); }

void NotificationService::Awake() { Service<NotificationService>::Register(this); }

void NotificationService::OnDestroy() { Service<NotificationService>::Unregister(this, true); }

void NotificationService::ShowFeedbackNotification(const std::string& text) {
    if (_busy) return;
    _busy = true;
    _shown.push_back(text);
    vb::Log::Info("[NotificationService] " + text);
    vb::StartRoutine(this, ShowRoutine(text));
}

vb::Routine NotificationService::ShowRoutine(std::string text) {
    co_await vb::WaitForSeconds(cDelaySeconds);
    if (_feedbackNotification) _feedbackNotification->Show(text);
    co_await vb::WaitForSeconds(cShowSeconds);
    if (_feedbackNotification) _feedbackNotification->Hide();
    co_await vb::WaitForSeconds(0.5f);
    _busy = false;
}

vb::GameObject* NotificationService::Create(vb::Transform* parent) {
    vb::GameObject* root = vb::GameObject::Create("Notifications");
    root->transform()->SetParent(parent, false);
    auto* rootRect = root->AddComponent<vb::RectTransform>();
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    auto* service = root->AddComponent<NotificationService>();

    vb::GameObject* toast = vb::GameObject::Create("FeedbackNotification");
    toast->transform()->SetParent(root->transform(), false);
    auto* r = toast->AddComponent<vb::RectTransform>();
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    r->SetPivot({0.5f, 1});
    r->SetSizeDelta({760, 130});
    auto* plate = toast->AddComponent<vb::Image>();
    plate->SetColor({0.07f, 0.09f, 0.2f, 0.92f});
    plate->SetRaycastTarget(false);
    vb::GameObject* label = vb::GameObject::Create("Text");
    label->transform()->SetParent(toast->transform(), false);
    auto* lr = label->AddComponent<vb::RectTransform>();
    lr->SetAnchors({0, 0}, {1, 1});
    lr->SetSizeDelta({-40, 0});
    auto* text = label->AddComponent<vb::Text>();
    text->SetFontSize(52);
    text->SetAlignment(vb::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    auto* feedback = toast->AddComponent<FeedbackNotification>();
    feedback->SetText(text);
    service->_feedbackNotification = feedback;
    toast->SetActive(false);
    return root;
}

}  // namespace Pellow
