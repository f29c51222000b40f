#pragma once
#include <memory>

#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Pellow {

class Character;
class Level;
class Map;
class WormholeConfig;
class WormholeUVScroller;

// The tunnel between maps; its scene is loaded once at start-up and stays loaded. A figure passing the
// last portal of a map enters it: the wormhole pulls and spins the ragdoll, shows the zone-complete
// screen, advances the campaign, fades the fog to white and restarts the attempt in the next map. It
// also holds the bonus-offer map and level played as an override.
class Wormhole : public vb::Component, public IWormholeEntry {
public:
    Wormhole();
    ~Wormhole() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    void CharacterEntererdWormhole(Character* character) override;

    vb::Component* Portal() const;
    void SetPortal(vb::Component* portal) { _portal = portal; }
    ::Pellow::Level* WormholeOfferLevel() const;
    ::Pellow::Map* WormholeOfferMap() const;
    bool WormholeActive() const { return _wormholeActive; }
    WormholeConfig* Config() const { return _wormholeConfig; }
    void SetConfig(WormholeConfig* config) { _wormholeConfig = config; }

private:
    vb::Routine EntrancePull();
    vb::Routine MapEndSequence();
    void AdvanceCampaign();
    void OnGameReset();
    void Spin();
    const WormholeConfig& Settings();

    vb::Ref<vb::Component> _portal;
    vb::Ref<::Pellow::Level> _wormholeOfferLevel;
    vb::Ref<::Pellow::Map> _wormholeOfferMap;
    WormholeConfig* _wormholeConfig = nullptr;
    std::unique_ptr<WormholeConfig> _defaultConfig;
    vb::Ref<WormholeUVScroller> _mainUVScroller;
    vb::Ref<WormholeUVScroller> _electricUVScroller;
    bool _wormholeActive = false;
    bool _zoneCompleteShown = false;
    bool _sequenceRunning = false;  // the map end runs, from the entry to the restart
    vb::Ref<Character> _character;
    int _resetSubscription = 0;
};

}  // namespace Pellow
