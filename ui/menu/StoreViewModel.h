#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace Pellow {

class GameController;

// The Store tab's page between levels: a title only. The shop where cards are bought opens over the
// level (StoreManager, economy/shop).
class StoreViewModel : public ViewModel {
public:
    void Start() override;

private:
    vb::Ref<GameController> _gameController;
};

}  // namespace Pellow
