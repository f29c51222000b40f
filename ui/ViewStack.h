#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "foundation/services/TypeNames.h"
#include "ui/ViewModel.h"

namespace Pellow {

// Every screen of the interface, under one object, in stack order (last is on top).
class ViewStack : public vb::Component {
public:
    // Re-parents the screen under the stack's object (local placement kept) and appends it; a screen
    // already in the stack is refused with an error.
    void PushViewModel(ViewModel* viewModel);

    // The screen of that type in the stack, or nothing (logged).
    template <class T> T* GetViewModel() {
        for (auto& v : _viewModels)
            if (auto* t = dynamic_cast<T*>(v.get())) return t;
        vb::Log::Error("ERROR: No viewmodel '" + ShortTypeName<T>() + "' is found in the viewstack!");
        return nullptr;
    }
    // The same, and moves it to the top.
    template <class T> T* GetViewModelAndPushToTop() {
        for (size_t i = 0; i < _viewModels.size(); ++i)
            if (auto* t = dynamic_cast<T*>(_viewModels[i].get())) {
                vb::Ref<ViewModel> v = _viewModels[i];
                _viewModels.erase(_viewModels.begin() + static_cast<long>(i));
                _viewModels.push_back(v);
                return t;
            }
        vb::Log::Error("ERROR: No viewmodel '" + ShortTypeName<T>() + "' is found in the viewstack!");
        return nullptr;
    }

    // Live screens in stack order.
    std::vector<ViewModel*> viewModels() const;

private:
    std::vector<vb::Ref<ViewModel>> _viewModels;
};

}  // namespace Pellow
