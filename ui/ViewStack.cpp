#include "ui/ViewStack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(ViewStack);

void ViewStack::PushViewModel(ViewModel* viewModel) {
    if (!viewModel) return;
    if (std::any_of(_viewModels.begin(), _viewModels.end(), [&](auto& v) { return v.get() == viewModel; })) {
        vb::Log::Error("ViewModel '" + viewModel->gameObject()->name() + "' allready exist in viewstack!");
        return;
    }
    viewModel->transform()->SetParent(transform(), false);
    _viewModels.emplace_back(viewModel);
}

std::vector<ViewModel*> ViewStack::viewModels() const {
    std::vector<ViewModel*> out;
    for (auto& v : _viewModels)
        if (v) out.push_back(v.get());
    return out;
}

}  // namespace Pellow
