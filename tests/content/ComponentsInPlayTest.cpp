/*
 * Plays shipped main-campaign levels headless with the bot and checks that the components listed
 * in one table are placed there and do their work. The table gives each entry a level, a count of
 * its placements and a question put after every frame; the level keys found in it become the
 * test's parameters. A run loads the level, lets the bot win it while the questions are asked,
 * steps on for a short aftermath and then reports on every entry. Where a charge threw loose
 * objects, the run ends with a restart and compares their positions with their starting ones.
 * Several questions keep static state from frame to frame, so they rely on being asked once per
 * frame, in order.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/src/Autoplay.h"
#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MapConfig.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "mechanics/Collectable.h"
#include "mechanics/Crown.h"
#include "mechanics/CylinderColliderBuilder.h"
#include "character/AIController.h"
#include "character/AIManager.h"
#include "character/AIStart.h"
#include "character/Character.h"
#include "character/CharacterDetails.h"
#include "character/CharacterOutfit.h"
#include "foundation/config/PlayerConfig.h"
#include "mechanics/PlayerStart.h"
#include "mechanics/Explosive.h"
#include "mechanics/ExplosiveSliceable.h"
#include "mechanics/ExplosiveTrigger.h"
#include "mechanics/FinishLine.h"
#include "mechanics/LevelBonusTrigger.h"
#include "mechanics/MeshShineControl.h"
#include "mechanics/OptionalEnvironmentControl.h"
#include "mechanics/PhysicsVolume.h"
#include "mechanics/RandomForce.h"
#include "mechanics/Resetter.h"
#include "mechanics/RoadTraffic.h"
#include "mechanics/SimpleDo3000.h"
#include "mechanics/SoundEffectsVolume.h"
#include "mechanics/Vessel.h"
#include "mechanics/WendleSplineGenerator.h"
#include "mechanics/WendleSplineHolder.h"
#include "foundation/config/VesselConfig.h"
#include "tests/support/ShippedGameFixture.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// A null root gives an empty list, so callers can loop over the result without a test of their
// own. The level pointer that callers take the root from is dereferenced before this and must not
// be null.
template <class T> std::vector<T*> Under(vb::GameObject* root) {
    return root ? root->GetComponentsInChildren<T>(true) : std::vector<T*>{};
}

// The component of that type on the object of that name under the level.
template <class T> T* Named(Level* l, const std::string& name) {
    // The first match in the order of the search wins, and null means no such object; the table's
    // counts turn that into 1 or 0.
    for (T* c : Under<T>(l->gameObject()))
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

// One component placed in a shipped level, and what it does there while the bot plays the level.
// `watch` is asked every frame of the bot's play (and a little after the win) and answers whether
// the component has acted yet; the first yes is kept.
struct Placement {
    // A label for the printout and the failure trace, not a lookup key: it may carry a remark in
    // brackets, and nothing compares it with a type name.
    const char* component;
    // Must equal the level's unique key exactly, since the test picks its entries by this string
    // and also starts the level by it.
    const char* level;
    const char* acts;  // what the test reads
    // Counts the instances in the level. It is called after the play, and a count of 0 fails the
    // entry even if its watch said yes.
    std::function<size_t(Level*)> placed;
    // Not called again after its first yes, so any static state inside it stops changing from then
    // on.
    std::function<bool(Level*)> watch;
};

// The distance each object has moved from where it was when first seen.
class Mover {
public:
    // The first call for an object only records where it is and returns 0, so the distance runs
    // from the first question, not from the level's start. An object first asked about at z = 10
    // and now at z = 16 has moved 6. It is the straight distance from the start, not the length of
    // the way travelled.
    float Moved(vb::GameObject* o) {
        const vb::Vector3 p = o->transform()->position();
        // try_emplace leaves an existing entry alone, which is what keeps the first position as
        // the start on later calls.
        auto [it, fresh] = _start.try_emplace(o, p);
        return fresh ? 0.0f : (p - it->second).magnitude();
    }

private:
    std::map<vb::GameObject*, vb::Vector3> _start;
};

// The track generators under a level that laid the template of `kind`.
std::vector<WendleSplineGenerator*> TracksOf(Level* l, WendleTrackType kind) {
    std::vector<WendleSplineGenerator*> tracks;
    for (WendleSplineGenerator* g : Under<WendleSplineGenerator>(l->gameObject()))
        if (g->Track() && g->Track()->gameObject()->name() == g->TemplateFor(kind)) tracks.push_back(g);
    return tracks;
}

// A ridden track of one template: a vessel carries its rider at least 10 m along the track while it
// knows it is on it (the track's triggers tell it) and stays within a metre and a half of the path's height
// (the template's surface, or what it is laid on, carries it).
Placement RiddenTrack(const char* component, const char* level, const char* acts, WendleTrackType kind) {
    // Both lambdas take the kind by value because they live on in the table after this function
    // has returned.
    return {component, level, acts, [kind](Level* l) { return TracksOf(l, kind).size(); },
            [kind](Level* l) {
                // Static so that the starting point outlasts the frame. The lambda's body exists
                // once, so all ridden tracks built here share this map, and the vessel's address
                // tells the entries apart.
                static std::map<Vessel*, float> firstZ;
                for (WendleSplineGenerator* g : TracksOf(l, kind))
                    for (Vessel* v : Under<Vessel>(l->gameObject())) {
                        if (!v->Character() || v->Spline() != g) continue;
                        const vb::Vector3 p = v->transform()->position();
                        // Projecting the vessel onto the spline and evaluating there gives the
                        // path's point beside it, so the height is compared at the place the
                        // vessel has reached, whatever slopes the track has.
                        const vb::Vector3 onPath = g->TrackPathSpline().Evaluate(g->TrackPathSpline().Project(p));
                        if (std::abs(p.y - onPath.y) > 1.5f) continue;
                        // The start is the first frame in which the vessel has a rider, is on this
                        // track and is near its height. From there only progress towards positive
                        // z counts: a start at z = 40 needs a z above 50. Frames that fail the
                        // tests above are skipped without clearing the start.
                        auto [it, fresh] = firstZ.try_emplace(v, p.z);
                        if (!fresh && p.z - it->second > 10.0f) return true;
                    }
                return false;
            }};
}

const std::vector<Placement>& Placements() {
    // Function-local statics can be used in the lambdas below without a capture. Each watch that
    // measures movement has a Mover of its own, so one watch's first question does not set the
    // starting point for another.
    static Mover traffic, stack, crates;
    // Built once, at the first call, and kept until the program ends; the test holds pointers to
    // its entries.
    static const std::vector<Placement> placements{
        {"Collectable", "GYM_01", "a star on the leap is collected",
         [](Level* l) { return Under<Collectable>(l->gameObject()).size(); },
         [](Level* l) {
             for (Collectable* c : Under<Collectable>(l->gameObject()))
                 if (c->Collected()) return true;
             return false;
         }},
        {"SimpleDo3000", "GYM_01", "the star's and the arch's actions run when the figure meets them",
         [](Level* l) { return Under<SimpleDo3000>(l->gameObject()).size(); },
         [](Level* l) {
             auto all = Under<SimpleDo3000>(l->gameObject());
             // all_of is true for an empty list, hence the test for emptiness before it. The
             // actions must all have run as seen in one and the same frame, not each at some time
             // of its own.
             return !all.empty() && std::all_of(all.begin(), all.end(), [](SimpleDo3000* d) {
                 // The crown's action waits for a dunk; every other one is met on the way.
                 return d->HasDone() || d->GetComponent<Crown>();
             });
         }},
        {"LevelBonusTrigger", "GYM_01", "flying through the ring wins the level's bonus",
         [](Level* l) { return Under<LevelBonusTrigger>(l->gameObject()).size(); },
         [](Level* l) { return l->BonusWon(); }},
        {"FinishLine", "GYM_01", "the arch's burst plays as the figure passes",
         [](Level* l) { return Under<FinishLine>(l->gameObject()).size(); },
         [](Level* l) {
             for (FinishLine* f : Under<FinishLine>(l->gameObject()))
                 for (vb::ParticleSystem* p : Under<vb::ParticleSystem>(f->gameObject()))
                     if (p->isPlaying() || p->particleCount() > 0) return true;
             return false;
         }},
        {"Crown", "GYM_01", "the crown over the hoop pops at the dunk",
         [](Level* l) { return Under<Crown>(l->gameObject()).size(); },
         [](Level* l) {
             for (Crown* c : Under<Crown>(l->gameObject()))
                 if (std::abs(c->transform()->localScale().x - 1.0f) > 0.05f) return true;
             return false;
         }},
        {"SoundEffectsVolume", "GYM_01", "the hall's snapshot is on while the figure is inside",
         [](Level* l) { return Under<SoundEffectsVolume>(l->gameObject()).size(); },
         [](Level* l) {
             for (SoundEffectsVolume* v : Under<SoundEffectsVolume>(l->gameObject()))
                 if (v->ThisSnapshotIsActive()) return true;
             return false;
         }},
        {"MeshShineControl", "GYM_01", "the hoop shines up as the figure comes near",
         [](Level* l) { return Under<MeshShineControl>(l->gameObject()).size(); },
         [](Level* l) {
             for (MeshShineControl* s : Under<MeshShineControl>(l->gameObject()))
                 for (const auto& m : s->RendererMaterials())
                     if (m && m->GetFloat("_ShineIntensity") > MeshShineControl::cLowestIntensity) return true;
             return false;
         }},
        {"OptionalEnvironmentControl", "GYM_03", "only the active level's pennants are shown",
         [](Level* l) { return Under<OptionalEnvironmentControl>(l->transform()->parent()->gameObject()).size(); },
         [](Level* l) {
             // The search starts at the level's parent, so it also finds a control that stands
             // beside the level instead of under it. Each shown parent adds 1, and only a sum of
             // exactly 1 passes: none shown or two shown at once is a no.
             for (OptionalEnvironmentControl* c : Under<OptionalEnvironmentControl>(l->transform()->parent()->gameObject())) {
                 int shown = 0;
                 for (const auto& p : c->AllOptionalParents()) shown += p && p->activeSelf();
                 if (c->ActiveLevel() == l && shown == 1) return true;
             }
             return false;
         }},
        {"RoadTraffic", "HARBOUR_01", "the lorries drive along the quay",
         [](Level* l) { return Under<RoadTraffic>(l->gameObject()).size(); },
         [](Level* l) {
             // Looks only at the direct children whose names begin with "Car", so whatever else
             // hangs under the traffic object cannot give the yes.
             for (RoadTraffic* r : Under<RoadTraffic>(l->gameObject()))
                 for (int i = 0; i < r->gameObject()->childCount(); ++i)
                     if (vb::GameObject* car = r->gameObject()->child(i); car->name().rfind("Car", 0) == 0 && traffic.Moved(car) > 5.0f)
                         return true;
             return false;
         }},
        {"RandomForce", "FUNFAIR_01", "the beach balls are shoved off where they stood",
         [](Level* l) { return Under<RandomForce>(l->gameObject()).size(); },
         [](Level* l) {
             // The Resetter on the same object supplies the position to measure from; a ball
             // without one is passed over.
             for (RandomForce* r : Under<RandomForce>(l->gameObject()))
                 if (Resetter* home = r->GetComponent<Resetter>();
                     home && (r->transform()->position() - home->InitialPosition()).magnitude() > 0.3f)
                     return true;
             return false;
         }},
        {"ExplosiveSliceable", "FUNFAIR_01", "cutting the crate sets off its charge, which throws the stack",
         [](Level* l) { return Under<ExplosiveSliceable>(l->gameObject()).size(); },
         [](Level* l) {
             bool thrown = false;
             for (ExplosiveSliceable* e : Under<ExplosiveSliceable>(l->gameObject())) thrown = thrown || !e->RigidbodiesInRadius().empty();
             // Leaving here before the stack is looked at means its starting positions are
             // recorded only once a charge has bodies in its radius. Movement before that does not
             // count. Objects with a RandomForce are left out below because they are pushed about
             // without any charge.
             if (!thrown) return false;
             for (Resetter* r : Under<Resetter>(l->gameObject()))
                 if (!r->GetComponent<RandomForce>() && stack.Moved(r->gameObject()) > 0.5f) return true;
             return false;
         }},
        {"PhysicsVolume (radial force)", "FUNFAIR_01", "the pit's jet of air takes in the balls and blows them out",
         [](Level* l) { return static_cast<size_t>(Named<PhysicsVolume>(l, "BallFountain") != nullptr); },
         [](Level* l) {
             PhysicsVolume* v = Named<PhysicsVolume>(l, "BallFountain");
             return v && !v->TrackedRigidbodies().empty();
         }},
        {"PhysicsVolume (local space, gravity off, speed cap)", "FUNFAIR_01",
         "the balloons float up their leaning column, never faster than its cap",
         [](Level* l) { return static_cast<size_t>(Named<PhysicsVolume>(l, "BalloonColumn") != nullptr); },
         [](Level* l) {
             PhysicsVolume* v = Named<PhysicsVolume>(l, "BalloonColumn");
             if (!v) return false;
             // The peak speed over all frames so far, never lowered: one frame above the limit
             // keeps the answer at no from then on.
             static float fastest = 0;
             static bool rose = false;
             for (const auto& body : v->TrackedRigidbodies()) {
                 if (!body) continue;
                 fastest = std::max(fastest, body->velocity().magnitude());
                 if (Resetter* home = body->GetComponent<Resetter>(); home && body->position().y > home->InitialPosition().y + 1.0f)
                     rose = true;
             }
             // The limit comes to 1.5, which is 1.2 with a quarter added as tolerance. The test
             // for more than 0 rules out a yes when no speed has been measured.
             return rose && fastest > 0 && fastest <= 1.2f * 1.25f;
         }},
        {"Vessel (a jet ski, floating)", "MARINA_03", "the jet ski dropped on the water floats where it came down",
         [](Level* l) {
             size_t n = 0;
             for (Vessel* v : Under<Vessel>(l->gameObject())) n += v->VesselConfig() && v->VesselConfig()->Type == VesselType::JetSki;
             return n;
         },
         [](Level* l) {
             // Afloat: in the water for two seconds and still within a metre of where it met it.
             static int floating = 0;
             // Returning from inside the loop adds one per frame, however many jet skis there are.
             // The comparison is strict, so the yes comes on the 121st frame in a row.
             for (Vessel* v : Under<Vessel>(l->gameObject()))
                 if (v->VesselConfig() && v->VesselConfig()->Type == VesselType::JetSki && v->IsInWater() &&
                     v->transform()->position().y > v->DepthBeforeSubmerged() - 1.0f)
                     return ++floating > 120;
             // Reached only when no jet ski passed in this frame, which starts the count again:
             // 100 frames afloat and one frame out of the water leave nothing.
             floating = 0;
             return false;
         }},
        {"Explosive", "QUARRY_03", "the figure's feet light the keg under the ring, whose blast lifts the figure and throws the crates",
         [](Level* l) {
             size_t n = 0;
             // typeid compares the exact dynamic type, so a charge of a class derived from
             // Explosive is not counted here.
             for (ExplosiveTrigger* t : Under<ExplosiveTrigger>(l->gameObject()))
                 n += t->GetExplosive() && typeid(*t->GetExplosive()) == typeid(Explosive);
             return n;
         },
         [](Level* l) {
             // Lit on the way in, before the dunk: the blast is part of the flight.
             static bool late = false;
             GameController* game = ServiceLocator::Service<GameController>::Get();
             for (ExplosiveTrigger* t : Under<ExplosiveTrigger>(l->gameObject())) {
                 // Once set, this stays set: if a keg is still unlit when the figure dunks or the
                 // level is won, an explosion afterwards can no longer give the yes.
                 late = late || (!t->HasExploded() && game && (game->IsLevelWon() || game->CharacterHasDunked()));
                 if (late || !t->HasExploded() || !t->GetExplosive()) continue;
                 bool figure = false, crate = false;
                 for (const auto& body : t->GetExplosive()->RigidbodiesInRadius()) {
                     if (!body) continue;
                     figure = figure || body->GetComponentInParent<Character>();
                     // The crate's start is recorded when the blast first lists its body, so the
                     // half metre is measured from the explosion on. Figure and crate must both be
                     // in the radius of the same charge, as the two flags start afresh for each
                     // trigger.
                     crate = crate || (body->GetComponent<Resetter>() && crates.Moved(body->gameObject()) > 0.5f);
                 }
                 if (figure && crate) return true;
             }
             return false;
         }},
        RiddenTrack("WendleSplineGenerator (roller coaster)", "FUNFAIR_04",
                    "the coaster car carries the figure along its red track", WendleTrackType::Rollercoaster),
        RiddenTrack("WendleSplineGenerator (spline only)", "HARBOUR_05",
                    "the cart rides the quay's mole along the bare spline", WendleTrackType::SplineOnly),
        RiddenTrack("WendleSplineGenerator (surface collider only)", "ROOFTOPS_02",
                    "the bike rides the skybridge on the track's own unseen surface", WendleTrackType::SurfaceColliderOnly),
        {"Vessel through a portal", "ROOFTOPS_05",
         "the cart goes into the portal with its rider, comes out of the partner at the speed it went in and rides the rail beyond",
         [](Level* l) {
             size_t n = 0;
             for (WendleSplineGenerator* g : Under<WendleSplineGenerator>(l->gameObject())) n += g->gameObject()->name() == "TrackFromPortal";
             return n;
         },
         [](Level* l) {
             // Each frame's position and speed; a jump of more than 4 m in one frame is the portal's.
             static std::map<Vessel*, std::pair<vb::Vector3, float>> last;
             static std::map<Vessel*, bool> through;
             for (Vessel* v : Under<Vessel>(l->gameObject())) {
                 if (!v->Character() || !v->Rigidbody()) continue;
                 const vb::Vector3 p = v->transform()->position();
                 const float speed = v->Rigidbody()->velocity().magnitude();
                 // Compares with the previous frame, so the entry must be overwritten only after
                 // this test. With an entry speed of 6, the speed after the jump has to be above
                 // 4.8 and the vessel must be heading towards positive z; an entry speed of 3 or
                 // less fails. A later jump judges the vessel anew.
                 if (auto it = last.find(v); it != last.end() && (p - it->second.first).magnitude() > 4.0f)
                     through[v] = it->second.second > 3.0f && speed > 0.8f * it->second.second &&
                                  v->Rigidbody()->velocity().z > 0;
                 last[v] = {p, speed};
                 // The jump alone is not enough: the answer waits until the vessel is on the
                 // partner's track, which may be some frames later.
                 if (through[v] && v->Spline() && v->Spline()->gameObject()->name() == "TrackFromPortal") return true;
             }
             return false;
         }},
        {"AIStart", "FUNFAIR_01",
         "the level's AI figure is named from the name table, flagged and dressed, and waits in the pool far from the road",
         [](Level* l) { return Under<AIStart>(l->gameObject()).size(); },
         [](Level* l) {
             AIManager* manager = ServiceLocator::Service<AIManager>::Get();
             // Every AI start must have its controller before anything else is judged. The
             // conditions that follow must all hold in one frame, and the first that fails ends
             // the question until the next.
             if (!manager || manager->AIControllers().size() != Under<AIStart>(l->gameObject()).size()) return false;
             const auto& names = ConfigFinder::Instance()->PlayerConfig()->AINamesCountry;
             for (const auto& controller : manager->AIControllers()) {
                 Character* figure = controller ? controller->GetCharacter() : nullptr;
                 if (!figure || figure->IsPlayer() || !names.count(figure->Name())) return false;
                 CharacterDetails* tag = figure->Details();
                 if (!tag || tag->ShownName() != figure->Name() || tag->Flag().empty()) return false;
                 if (!figure->Outfit() || !figure->Outfit()->RigReady()) return false;
                 // While it waits it is switched off, its rig's bodies out of the physics world.
                 if (!controller->Waiting() || figure->gameObject()->activeInHierarchy()) return false;
                 // Out of the way of every level's road (each map's first level starts at the origin).
                 if (!l->PlayerStart() ||
                     (figure->transform()->position() - l->PlayerStart()->transform()->position()).magnitude() < 500.0f)
                     return false;
             }
             // The manager answers for every figure: the player's nearest is the AI figure.
             std::vector<Character*> all = manager->AllCharacters();
             // The player's figure is expected last in the list, after the AI figures; with one AI
             // figure that makes two entries. The size is tested first, so back() is never asked
             // of an empty list.
             return all.size() == manager->AIControllers().size() + 1 && all.back()->IsPlayer() &&
                    manager->NearestCharacter(all.back()) == manager->AIControllers().front()->GetCharacter();
         }},
        {"CylinderColliderBuilder", "FUNFAIR_02", "the hoop's round pillar has its ring of box colliders",
         [](Level* l) { return Under<CylinderColliderBuilder>(l->gameObject()).size(); },
         [](Level* l) {
             for (CylinderColliderBuilder* b : Under<CylinderColliderBuilder>(l->gameObject())) {
                 size_t on = 0;
                 // Counts only colliders that exist and are enabled, so a ring with one box
                 // missing or switched off does not match the box count.
                 for (const auto& c : b->Colliders()) on += c && c->enabled();
                 if (b->IsBuilt() && on == static_cast<size_t>(b->BoxCount())) return true;
             }
             return false;
         }},
    };
    return placements;
}

// The shipped game started headless at a main-campaign level, the bot playing it.
class ComponentsInPlayTest : public ShippedGameFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        ShippedGameFixture::SetUp();
        StartShipped("components-" + GetParam());
        // A fatal assertion inside a called function returns only from that function, so without
        // this check the set-up would go on to ask for services of a game that did not start.
        if (HasFatalFailure()) return;
        levels = Service<LevelController>::Get();
        game = Service<GameController>::Get();
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(game, nullptr);
    }
    Level* Active() const { return levels->ActiveLevel(); }

    // Both are borrowed from the running game, not owned, and are null until the set-up has found
    // them.
    LevelController* levels = nullptr;
    GameController* game = nullptr;
};

// Every component of the table stands in its level and acts while the bot plays that level to a win;
// a reset of the level afterwards puts the loose objects the level's charge threw back where they stood.
TEST_P(ComponentsInPlayTest, EachPlacedComponentActsInTheBotsRun) {
    const std::string key = GetParam();
    const int number = LevelNumber(key);
    ASSERT_GT(number, 0) << key << " is no main-campaign level";
    // The campaign has to be chosen before the number is used, because the number counts within
    // the main campaign.
    levels->SetActiveCampaign(ConfigFinder::Instance()->CampaignsConfig()->MainCampaign);
    game->SetLevelAndRestart(number);
    // Loading is spread over frames, so the engine is stepped until the wanted level is active and
    // loaded, for 600 frames at most.
    for (int i = 0; i < 600 && !(Active() && Active()->UniqueLevelKey() == key && !levels->IsLoading()); ++i)
        vb::Engine::Step();
    ASSERT_TRUE(Active() && Active()->UniqueLevelKey() == key);
    Level* level = Active();

    std::vector<const Placement*> here;
    for (const Placement& p : Placements())
        if (key == p.level) here.push_back(&p);
    ASSERT_FALSE(here.empty());
    std::vector<bool> acted(here.size(), false);
    auto watch = [&] {
        // The short circuit keeps a yes for good and stops asking that entry, while the others are
        // still asked.
        for (size_t i = 0; i < here.size(); ++i) acted[i] = acted[i] || here[i]->watch(level);
    };

    Velbrook::Autoplay bot("gold", 1);
    int frame = 0;
    // The limit is 5400 frames, 90 seconds at 60 frames a second. The bot decides before the step
    // and the watches look after it, so they see the result of that frame's input. The counter is
    // declared outside the loop for the failure message.
    for (; frame < 60 * 90 && !game->IsLevelComplete(); ++frame) {
        bot.BeforeFrame();
        vb::Engine::Step();
        watch();
    }
    ASSERT_TRUE(game->IsLevelComplete()) << key << " was not won by the bot in " << frame << " frames";
    // The dunk's and the cut's aftermath (the crown's pop, the stack in the air) before anything is pressed.
    for (int i = 0; i < 90; ++i) {
        // The bot is no longer consulted here, so the aftermath runs without new input from it.
        vb::Engine::Step();
        watch();
    }
    for (size_t i = 0; i < here.size(); ++i) {
        SCOPED_TRACE(std::string(here[i]->component) + " in " + key);
        std::printf("[ placed   ] %s in %s: %s: %s\n", here[i]->component, key.c_str(), here[i]->acts,
                    acted[i] ? "yes" : "NO");
        // Expectations rather than assertions, so one idle component does not hide the results of
        // the others in the same level.
        EXPECT_GT(here[i]->placed(level), 0u) << "not placed";
        EXPECT_TRUE(acted[i]) << "never acted: " << here[i]->acts;
    }

    // What a charge threw goes back on the level's reset, and a charge's fuse is lit again.
    std::vector<Resetter*> loose;
    for (Explosive* e : Under<Explosive>(level->gameObject()))
        for (const auto& body : e->RigidbodiesInRadius())
            if (Resetter* r = body ? body->GetComponent<Resetter>() : nullptr) loose.push_back(r);
    // A level whose charges list no body with a Resetter ends here; the restart below is played
    // only where something could be thrown.
    if (loose.empty()) return;
    float worst = 0;
    for (Resetter* r : loose) worst = std::max(worst, (r->transform()->position() - r->InitialPosition()).magnitude());
    // At least one object must be away from its place before the restart, or finding them all at
    // home afterwards would prove nothing.
    EXPECT_GT(worst, 0.5f) << "the charge threw nothing of the stack";
    game->RestartGame(false);
    // Gives the restart 120 frames to finish and the bodies time to settle before the positions
    // are read.
    for (int i = 0; i < 120; ++i) vb::Engine::Step();
    for (Resetter* r : loose) {
        SCOPED_TRACE("Resetter in " + key + ": " + r->gameObject()->name());
        EXPECT_LT((r->transform()->position() - r->InitialPosition()).magnitude(), 0.05f) << "not put back on the reset";
    }
    for (ExplosiveTrigger* t : Under<ExplosiveTrigger>(level->gameObject()))
        EXPECT_FALSE(t->HasExploded()) << t->gameObject()->name() << "'s fuse is not re-armed by the reset";
    std::printf("[ placed   ] Resetter in %s: the stack is put back on the reset: yes\n", key.c_str());
}

std::vector<std::string> LevelsWithPlacements() {
    std::vector<std::string> keys;
    for (const Placement& p : Placements())
        if (std::find(keys.begin(), keys.end(), p.level) == keys.end()) keys.push_back(p.level);
    return keys;
}

// The level key serves as the test's name suffix, so a key in the table may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, ComponentsInPlayTest, ::testing::ValuesIn(LevelsWithPlacements()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace Pellow::test
