#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/services/TypeNames.h"
#include "ui/ViewModel.h"

namespace vb {
class RectTransform;
}

namespace Pellow {

class MonetizationService;

// Every screen of one canvas, under one object, in push order. Screens are found by type (derived
// types included); bringing one to the front changes only the drawing (sibling) order, never the list.
// The stack keeps its rectangle clear of the banner advert.
class ViewStack : public vb::Component {
public:
    void Start() override;

    // Re-parents the screen under the stack's object (local placement kept) and appends it; a screen
    // already in the stack is refused with an error. Whether it is shown does not change.
    void PushViewModel(ViewModel* viewModel);
    // Takes the screen out of the list (it stays where it is in the hierarchy).
    void RemoveFromStack(ViewModel* viewModel);
    // The plain hide of every screen (a popup keeps its Showing state).
    void HideAll();

    template <class T> bool HasViewModel() const { return Find<T>() != nullptr; }
    // The screen of that type, or nothing (silently).
    template <class T> T* GetViewModel() const { return Find<T>(); }
    // The screen of that type drawn above its siblings; nothing (logged) when the stack has none.
    // It is not shown: the caller shows it.
    template <class T> T* GetViewModelAndPushToTop() {
        T* found = Find<T>();
        if (!found) {
            vb::Log::Error("ERROR: No viewmodel '" + FullTypeName<T>() + "' is found in the viewstack!");
            return nullptr;
        }
        found->transform()->SetAsLastSibling();
        return found;
    }

    void OnBannerAdDisplayed();
    void OnBannerAdClosed();

    // Live screens in push order.
    std::vector<ViewModel*> viewModels() const;

private:
    template <class T> T* Find() const {
        for (auto& v : _viewModels)
            if (auto* t = dynamic_cast<T*>(v.get())) return t;
        return nullptr;
    }

    std::vector<vb::Ref<ViewModel>> _viewModels;
    vb::Ref<MonetizationService> _monetizationService;
    vb::RectTransform* _rectTransform = nullptr;
};

}  // namespace Pellow
