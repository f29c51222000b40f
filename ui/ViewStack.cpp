/*
 * Keeps the list of screens and fits the stack's rectangle around the banner. Pushing and removing
 * edit the list, while the lookups walk it in push order and skip screens that no longer exist.
 * The banner events, subscribed in Start, change only the rectangle's vertical offsets.
 */
#include "ui/ViewStack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "foundation/services/Service.h"
#include "liveops/MonetizationService.h"

namespace Pellow {

VB_COMPONENT(ViewStack);

using ServiceLocator::Service;

void ViewStack::Start() {
    _rectTransform = GetComponent<vb::RectTransform>();
    _monetizationService = Service<MonetizationService>::Get();
    if (auto* m = _monetizationService.get()) {
        // Tied to this stack's life: a stack destroyed with its scene drops out of the events.
        m->OnBannerAdDisplayed.Subscribe(this, [this] { OnBannerAdDisplayed(); });
        m->OnBannerAdClosed.Subscribe(this, [this] { OnBannerAdClosed(); });
    }
}

// Null is ignored silently. A screen may appear only once, or a single removal would leave a
// second entry behind.
void ViewStack::PushViewModel(ViewModel* viewModel) {
    if (!viewModel) return;
    if (std::any_of(_viewModels.begin(), _viewModels.end(), [&](auto& v) { return v.get() == viewModel; })) {
        vb::Log::Error("ViewModel '" + viewModel->gameObject()->name() + "' allready exist in viewstack!");
        return;
    }
    viewModel->transform()->SetParent(transform(), false);
    _viewModels.emplace_back(viewModel);
}

void ViewStack::RemoveFromStack(ViewModel* viewModel) {
    auto it = std::find_if(_viewModels.begin(), _viewModels.end(), [&](auto& v) { return v.get() == viewModel; });
    if (it == _viewModels.end()) {
        vb::Log::Error("Can't remove viewmodel " + (viewModel ? viewModel->gameObject()->name() : std::string("null")) +
                       " because it is not in the viewstack");
        return;
    }
    _viewModels.erase(it);
}

void ViewStack::HideAll() {
    // Loops over the copy that viewModels() returns, so a change to the stack's list during a hide
    // does not disturb the loop.
    for (ViewModel* v : viewModels()) v->ViewModel::Hide();
}

void ViewStack::OnBannerAdDisplayed() {
    // Fetched here too, since this public method can be called before Start.
    if (!_rectTransform) _rectTransform = GetComponent<vb::RectTransform>();
    if (!_rectTransform) return;
    float height = _monetizationService ? _monetizationService->GetBannerAdHeight() : 0.0f;
    // Offsets are set and not added to, so repeats change nothing: a banner of 90 gives a lower
    // offset of 90 and an upper one of 0.
    _rectTransform->SetOffsetMin({_rectTransform->offsetMin().x, height});
    _rectTransform->SetOffsetMax({_rectTransform->offsetMax().x, 0});
}

void ViewStack::OnBannerAdClosed() {
    if (!_rectTransform) _rectTransform = GetComponent<vb::RectTransform>();
    if (!_rectTransform) return;
    _rectTransform->SetOffsetMin({_rectTransform->offsetMin().x, 0});
    _rectTransform->SetOffsetMax({_rectTransform->offsetMax().x, 0});
}

std::vector<ViewModel*> ViewStack::viewModels() const {
    std::vector<ViewModel*> out;
    for (auto& v : _viewModels)
        if (v) out.push_back(v.get());
    return out;
}

}  // namespace Pellow
