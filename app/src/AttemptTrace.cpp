/*
 * Follows the game's attempt counter after fixed steps and writes a line of positions for each
 * step being recorded. A changed counter ends the current recording, and a new one starts only if
 * that attempt started a level. The step counter drives it all: -1 is idle, and 0 up to the limit
 * is recording. Text is built with exact floats and a stable order, so the files of two runs can
 * be compared line by line.
 */
#include "app/src/AttemptTrace.h"

#include <algorithm>
#include <vector>

#include "character/Character.h"
#include "character/CharacterProps.h"
#include "character/HeldProp.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/PlayerController.h"

namespace Velbrook {

using Pellow::ServiceLocator::Service;

namespace {

// Each number brings its own leading space, so calls can be chained onto one line. Widening float
// to double is exact and %a does not round, so values that differ in the last bit print
// differently.
void Put(std::string& line, const vb::Vector3& v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, " %a %a %a", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    line += buf;
}

void Put(std::string& line, const vb::Quaternion& q) {
    char buf[200];
    std::snprintf(buf, sizeof buf, " %a %a %a %a", static_cast<double>(q.x), static_cast<double>(q.y),
                  static_cast<double>(q.z), static_cast<double>(q.w));
    line += buf;
}

Pellow::Character* Figure() {
    Pellow::Character* c = Pellow::PlayerController::PlayerFigure();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

// Where the object stands in its hierarchy, for lines that name it.
std::string PathOf(vb::Transform* t) {
    std::string path;
    // Climbs to the root, putting each parent's name in front: Hand under Arm under Body gives
    // /Body/Arm/Hand. Siblings with the same name get the same path, and a null transform gives an
    // empty one.
    for (; t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

}  // namespace

AttemptTrace::~AttemptTrace() {
    if (_out) std::fclose(_out);
}

// May be called again: the earlier file is closed first. If the new one cannot be opened, _out
// stays null and AfterFixedStep does nothing.
bool AttemptTrace::Open(const std::string& path, int steps, bool dumpBodies, const std::string& bodiesOf) {
    if (_out) std::fclose(_out);
    _out = std::fopen(path.c_str(), "w");
    _steps = steps;
    _dumpBodies = dumpBodies;
    _bodiesOf = bodiesOf;
    _stepInAttempt = -1;
    // Attempts begun before this call count as seen, so one already under way is not taken for a
    // new one and recorded from its middle.
    if (auto* game = Service<Pellow::GameController>::Get()) _attemptsSeen = game->AttemptsBegun();
    return _out != nullptr;
}

// The file stays open across a reset. With the count back at 0, the next attempt counter that is
// not 0 reads as a new attempt.
void AttemptTrace::OnEngineReset() {
    _stepInAttempt = -1;
    _attemptsSeen = 0;
}

void AttemptTrace::AfterFixedStep() {
    if (!_out) return;
    auto* game = Service<Pellow::GameController>::Get();
    if (!game) return;
    if (game->AttemptsBegun() != _attemptsSeen) {
        _attemptsSeen = game->AttemptsBegun();
        // Idle is the default for a new attempt, so one that did not start a level also cuts off a
        // recording still running.
        _stepInAttempt = -1;
        if (game->LastAttemptStartedLevel()) {
            auto* levels = Service<Pellow::LevelController>::Get();
            Pellow::Level* level = levels ? levels->ActiveLevel() : nullptr;
            // Key and prefix are fixed here for the whole recording, so its lines keep the same
            // label even if the active level changes meanwhile.
            _key = level ? level->UniqueLevelKey() : std::string("none");
            _prefix = _key + " " + std::to_string(game->Level());
            _stepInAttempt = 0;
        }
    }
    if (_stepInAttempt < 0) return;
    // With a limit of 120, steps 0 to 119 are written and the next call stops and flushes. A limit
    // of 0 writes nothing.
    if (_stepInAttempt >= _steps) {
        _stepInAttempt = -1;
        std::fflush(_out);
        return;
    }
    Pellow::Character* figure = Figure();
    Pellow::HumanoidOutfit* rig = figure ? figure->Rig() : nullptr;
    // Each link in these chains may be null. A missing pelvis or ball is written as three zeros,
    // so the line keeps its six position numbers.
    vb::Rigidbody* pelvis = rig ? rig->RagdollPelvis() : nullptr;
    Pellow::CharacterProps* props = figure ? figure->Props() : nullptr;
    Pellow::HeldProp* ball = props ? props->ActiveProp() : nullptr;
    std::string line = _prefix + " " + std::to_string(_stepInAttempt);
    Put(line, pelvis ? pelvis->position() : vb::Vector3::zero());
    Put(line, ball ? ball->transform()->position() : vb::Vector3::zero());
    std::fprintf(_out, "%s\n", line.c_str());
    if (_dumpBodies && (_bodiesOf.empty() || _bodiesOf == _key)) DumpBodies(_prefix + " " + std::to_string(_stepInAttempt));
    ++_stepInAttempt;
}

// Lists the state of bodies, colliders and the figure first, sorted as text, then the physics
// world's own lists in their index order. Everything is gathered before writing, because the first
// part has to be sorted.
void AttemptTrace::DumpBodies(const std::string& prefix) {
    std::vector<std::string> lines;
    for (vb::Rigidbody* rb : vb::GameObject::FindObjectsOfType<vb::Rigidbody>()) {
        std::string line = prefix + " body " + PathOf(rb->transform());
        Put(line, rb->position());
        Put(line, rb->rotation());
        Put(line, rb->velocity());
        Put(line, rb->angularVelocity());
        Put(line, rb->inertiaTensor());
        Put(line, rb->centerOfMass());
        char buf[200];
        std::snprintf(buf, sizeof buf, " m=%a d=%a ad=%a g=%d k=%d c=%d w=%a s=%d", static_cast<double>(rb->mass()),
                      static_cast<double>(rb->drag()), static_cast<double>(rb->angularDrag()), rb->useGravity(),
                      rb->isKinematic(), static_cast<int>(rb->constraints()), static_cast<double>(rb->maxAngularVelocity()),
                      rb->IsSleeping());
        line += buf;
        // Bullet's own values follow the engine's on the same line, so a difference between the
        // two layers shows. Without a Bullet body the line ends with the engine's values.
        if (btRigidBody* bt = rb->bulletBody()) {
            auto v3 = [&](const btVector3& v) { Put(line, vb::Vector3(v.x(), v.y(), v.z())); };
            v3(bt->getInvInertiaDiagLocal());
            v3(bt->getLinearFactor());
            v3(bt->getAngularFactor());
            v3(bt->getGravity());
            v3(bt->getTotalForce());
            v3(bt->getTotalTorque());
            v3(bt->getInterpolationWorldTransform().getOrigin());
            v3(bt->getInterpolationLinearVelocity());
            v3(bt->getInterpolationAngularVelocity());
            const btMatrix3x3& w = bt->getInvInertiaTensorWorld();
            // The three rows of the world inverse inertia matrix, nine numbers in all.
            v3(w[0]); v3(w[1]); v3(w[2]);
            std::snprintf(buf, sizeof buf, " im=%a ld=%a adp=%a as=%d dt=%a f=%a r=%a rf=%a cf=%d ccd=%a cpt=%a fl=%d",
                          bt->getInvMass(), bt->getLinearDamping(), bt->getAngularDamping(), bt->getActivationState(),
                          bt->getDeactivationTime(), bt->getFriction(), bt->getRestitution(), bt->getRollingFriction(),
                          bt->getCollisionFlags(), bt->getCcdMotionThreshold(), bt->getContactProcessingThreshold(),
                          bt->getFlags());
            line += buf;
        }
        lines.push_back(line);
    }
    for (vb::Collider* c : vb::GameObject::FindObjectsOfType<vb::Collider>())
        lines.push_back(prefix + " collider " + PathOf(c->transform()) + " " + c->TypeName() +
                        (c->isTrigger() ? " trigger" : ""));
    if (Pellow::Character* figure = Figure())
        figure->gameObject()->Visit([&](vb::GameObject* o) {
            std::string line = prefix + " transform " + PathOf(o->transform());
            Put(line, o->transform()->localPosition());
            Put(line, o->transform()->localRotation());
            lines.push_back(line);
            // What each component keeps in its saved fields (drives, weights, settings).
            for (const auto& c : o->components()) {
                vb::Json j = vb::Json::object();
                // A fresh object for each component keeps the fields of one out of the next one's
                // line.
                vb::FieldIO io = vb::FieldIO::Writer(j);
                c->Serialize(io);
                lines.push_back(prefix + " component " + PathOf(o->transform()) + " " + c->TypeName() + " " + j.dump());
            }
            return true;
        });
    // Sorting makes the order depend on the text alone, not on the order in which the searches
    // found the objects. The world's lines must be added after this: as text, object 10 would come
    // before object 2, and the order they record would be lost.
    std::sort(lines.begin(), lines.end());
    // The world's own order of its objects, pairs and contacts, which sets the order they are solved in.
    if (btDiscreteDynamicsWorld* world = vb::PhysicsWorld::Get().bulletWorld()) {
        auto nameOf = [](const btCollisionObject* o) -> std::string {
            // The user pointer carries no type, so the casts below rely on a rule: a rigid body's
            // points to its vb::Rigidbody, another object's to its vb::Collider. Code that sets
            // these pointers has to keep to it.
            void* u = o->getUserPointer();
            if (!u) return "?";
            if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY)
                return "b:" + PathOf(static_cast<vb::Rigidbody*>(u)->transform());
            return "c:" + PathOf(static_cast<vb::Collider*>(u)->transform());
        };
        const btCollisionObjectArray& all = world->getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) lines.push_back(prefix + " object " + std::to_string(i) + " " + nameOf(all[i]));
        // Broadphase pairs are overlaps of bounding boxes, so a pair listed here need not be
        // touching.
        btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            lines.push_back(prefix + " pair " + std::to_string(i) + " " +
                            nameOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)) + " " +
                            nameOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)));
        btDispatcher* d = world->getDispatcher();
        // A manifold can exist with no contact points, and is then still listed with a count of 0.
        for (int i = 0; i < d->getNumManifolds(); ++i) {
            btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            lines.push_back(prefix + " manifold " + std::to_string(i) + " " + nameOf(m->getBody0()) + " " +
                            nameOf(m->getBody1()) + " " + std::to_string(m->getNumContacts()));
        }
        // A constraint made with a single body has Bullet's shared fixed body as its other side,
        // which prints as ? unless a user pointer has been set on it.
        for (int i = 0; i < world->getNumConstraints(); ++i) {
            btTypedConstraint* c = world->getConstraint(i);
            lines.push_back(prefix + " constraint " + std::to_string(i) + " " + nameOf(&c->getRigidBodyA()) + " " +
                            nameOf(&c->getRigidBodyB()));
        }
    }
    for (const std::string& l : lines) std::fprintf(_out, "%s\n", l.c_str());
}

}  // namespace Velbrook
