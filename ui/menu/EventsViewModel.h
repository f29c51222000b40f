#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace Pellow {

class GameController;

// The Events tab's page; empty for now.
class EventsViewModel : public ViewModel {
public:
    void Start() override;

private:
    vb::Ref<GameController> _gameController;
};

}  // namespace Pellow
