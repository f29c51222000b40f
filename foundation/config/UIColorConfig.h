#pragma once
#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

namespace Pellow {

// The screens' named colours. Screens subscribe to UpdateUIVisuals to recolour themselves.
class UIColorConfig : public vb::DataAsset {
public:
    vb::Color PrimaryColor{0.5f, 0.5f, 0.5f, 1.0f};
    vb::Color SecondaryColor{0.0f, 0.0f, 1.0f, 1.0f};
    vb::Color TertiaryColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    vb::Color PrimaryButtonColor{0.0f, 1.0f, 1.0f, 1.0f};
    vb::Color SecondaryButtonColor{0.0f, 0.0f, 1.0f, 1.0f};
    vb::Color TertiaryButtonColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    vb::Color GreenButtonColor{0.0f, 1.0f, 0.0f, 1.0f};
    vb::Color RedButtonColor{1.0f, 0.0f, 0.0f, 1.0f};
    vb::Color BlueButtonColor{0.0f, 0.0f, 1.0f, 1.0f};
    vb::Color YellowButtonColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

    vb::Event<> UpdateUIVisuals;

    // Tells the subscribed screens to recolour (after the colours were edited).
    void RaiseUpdateUIVisuals() {
        if (UpdateUIVisuals.HasSubscribers()) UpdateUIVisuals.Invoke();
    }

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
