/*
 * Turns the registered components into Bullet objects and constraints, and takes them apart again.
 * SyncStructure drives it in a fixed order: attachments decide which body a collider belongs to,
 * bodies are built from their colliders, the remaining colliders get static objects, and joints
 * come last because they need both bodies built. Bullet places a body at its centre of mass with
 * its principal axes, so BuildBody stores that offset on the component and BuildJoint converts its
 * frames with it. Replaced shapes wait in the graveyard until nothing points at them.
 * RefilterPairs and RestoreCanonicalOrder change no component structure themselves; they take
 * objects out and add them again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/DriveConstraint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace vb {

using namespace physics_detail;

namespace {

// The origin may be off by up to 1e-6 units, as the test is on the squared length. The absolute
// value of w is used because q and -q are the same rotation.
bool NearIdentity(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-7f;
}

}  // namespace

// ---- building ----

void PhysicsWorld::RebuildAttachments() {
    _attachmentsDirty = false;
    for (Collider* c : _colliders) {
        Rigidbody* want = NearestBody(c);
        // Colliders whose body is unchanged keep their objects and shapes.
        if (want == c->_body) continue;
        if (c->_body) {
            EraseFrom(c->_body->_colliders, c);
            c->_body->_dirty = true;
        }
        // Whatever object the collider had of its own, static or trigger, was posed for the old
        // attachment.
        DestroyStatic(c);
        c->_body = want;
        c->_shapeDirty = true;
        if (want) {
            // Inserted by creation order, so child indices do not depend on when a collider was
            // attached: 8 goes between 7 and 9 in a list of 3, 7, 9.
            auto& list = want->_colliders;
            list.insert(std::upper_bound(list.begin(), list.end(), c,
                                         [](Collider* x, Collider* y) { return x->_order < y->_order; }),
                        c);
            want->_dirty = true;
        }
    }
}

// The body's triggers go with it, and the _inWorld flags keep an object from being removed twice.
// The Bullet objects themselves live on, so AddBodyToWorld can put them back.
void PhysicsWorld::RemoveBodyFromWorld(Rigidbody* b) {
    if (b->_inWorld && b->_bt) _world->removeRigidBody(b->_bt.get());
    b->_inWorld = false;
    for (Collider* c : b->_colliders)
        if (c->_object && c->_inWorld) {
            _world->removeCollisionObject(c->_object.get());
            c->_inWorld = false;
        }
}

void PhysicsWorld::AddBodyToWorld(Rigidbody* b) {
    // Bodies are in group 1 and single-collider objects in group 2. Mask -1 contains every group,
    // so the choice of pairs is left to the filter callback.
    _world->addRigidBody(b->_bt.get(), 1, -1);
    b->_inWorld = true;
    for (Collider* c : b->_colliders)
        if (c->_object && !c->_inWorld) {
            _world->addCollisionObject(c->_object.get(), 2, -1);
            c->_inWorld = true;
        }
}

void PhysicsWorld::DestroyBody(Rigidbody* b) {
    if (!b->_bt) return;
    RemoveBodyFromWorld(b);
    // The velocities are saved on the component, from where BuildBody gives them to the next
    // Bullet body.
    b->_velocity = FromBt(b->_bt->getLinearVelocity());
    b->_angularVelocity = FromBt(b->_bt->getAngularVelocity());
    // The body points at the compound, so it goes first.
    b->_bt.reset();
    b->_compound.reset();
}

// Builds the Bullet body, or updates the existing one, from the colliders attached now. It is out
// of the world while shape, mass and pose change, and adding it again at the end makes its pairs
// anew.
void PhysicsWorld::BuildBody(Rigidbody* b) {
    if (b->_bt) RemoveBodyFromWorld(b);
    btTransform bodyPose = BodyPose(b);

    struct Part {
        Collider* c;
        btTransform local;
    };
    std::vector<Part> solid, triggers;
    std::vector<float> volumes;
    uint32_t layers = 0;
    for (Collider* c : b->_colliders) {
        Vector3 scale = c->transform()->lossyScale();
        // A shape depends on the scale it was made at, so a changed scale needs a new one; moving
        // or turning the collider does not.
        if (c->_shapeDirty || !c->_shape || !SameVector(c->_builtScale, scale)) ReplaceShape(c, scale);
        c->_layer = c->gameObject()->layer();
        c->_transformVersion = c->transform()->version();
        // A collider that yields no shape adds no mass, layer or child.
        if (!c->_shape) continue;
        c->_shape->setUserPointer(c);
        Part part{c, ShapePoseInBody(c, b)};
        if (c->_isTrigger) {
            triggers.push_back(part);
        } else {
            solid.push_back(part);
            volumes.push_back(c->Volume(scale));
            layers |= 1u << (c->_layer & 31);
        }
    }

    float mass = b->_mass;
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    if (!solid.empty()) {
        float total = 0;
        for (float v : volumes) total += v;
        std::vector<btScalar> masses;
        // Mass is shared out by volume: 10 kg over volumes 1 and 3 gives 2.5 and 7.5. When the
        // volumes sum to zero the shares are equal, 5 and 5 here, which avoids dividing by zero.
        for (float v : volumes) masses.push_back(total > 0 ? mass * v / total : mass / volumes.size());
        // This compound serves just to compute the centre of mass, the principal axes and the
        // inertia about them. A body without solid colliders skips it and keeps its own origin and
        // 0.1 * mass per axis, so 0.2 for a mass of 2.
        btCompoundShape temp(false, static_cast<int>(solid.size()));
        for (auto& p : solid) temp.addChildShape(p.local, p.c->_shape.get());
        temp.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    }
    // A custom centre replaces just the origin and keeps the computed axes. A custom inertia
    // replaces the axes as well, because its values are given along them.
    if (b->_customCenterOfMass) principal.setOrigin(ToBt(b->_centerOfMass));
    if (b->_customInertia) {
        inertia = ToBt(b->_inertia);
        principal.setRotation(ToBt(b->_inertiaRotation));
    }
    b->_comOffset = FromBt(principal.getOrigin());
    b->_comRotation = FromBt(principal.getRotation());
    // Takes poses from the body's frame to the frame Bullet uses, centred on the mass and turned
    // to the principal axes.
    btTransform fromPrincipal = principal.inverse();

    btCollisionShape* shape = nullptr;
    b->_compound.reset();
    // A lone shape already sitting in that frame is used directly, without a compound; -1 marks
    // that it is no child. If it is offset or turned, it needs a compound to hold its local pose.
    if (solid.size() == 1 && NearIdentity(fromPrincipal * solid[0].local)) {
        shape = solid[0].c->_shape.get();
        solid[0].c->_childIndex = -1;
    } else if (!solid.empty()) {
        // The first argument asks for a bounding tree over the children: 8 colliders go without, 9
        // get one.
        b->_compound = std::make_unique<btCompoundShape>(solid.size() > 8, static_cast<int>(solid.size()));
        for (size_t i = 0; i < solid.size(); ++i) {
            b->_compound->addChildShape(fromPrincipal * solid[i].local, solid[i].c->_shape.get());
            solid[i].c->_childIndex = static_cast<int>(i);
        }
        shape = b->_compound.get();
    } else {
        // Shared by the bodies that have no solid collider. Bullet still needs a shape to add and
        // simulate them.
        static btEmptyShape empty;
        shape = &empty;
    }
    for (auto& p : solid) {
        btTransform inBody = fromPrincipal * p.local;
        p.c->_poseInBodyPos = FromBt(inBody.getOrigin());
        p.c->_poseInBodyRot = FromBt(inBody.getRotation());
        // A collider that was a trigger until now still has an object of its own. It must go, or
        // the collider would be in the world twice.
        if (p.c->_object) DestroyStatic(p.c);
    }

    bool kinematic = b->_isKinematic;
    // Bullet treats zero mass as immovable by forces, which is what a kinematic body needs. The
    // component keeps its real mass for when it turns dynamic.
    btScalar btMass = kinematic ? 0 : mass;
    btVector3 btInertia = kinematic ? btVector3(0, 0, 0) : inertia;
    // Bullet's transform is that of the centre of mass: an unrotated body at (0, 5, 0) with its
    // centre at (0, -1, 0) and unturned axes is placed at (0, 4, 0).
    btTransform world = bodyPose * principal;
    if (!b->_bt) {
        btRigidBody::btRigidBodyConstructionInfo info(btMass, nullptr, shape, btInertia);
        info.m_startWorldTransform = world;
        info.m_friction = PhysicMaterial::Default().dynamicFriction;
        b->_bt = std::make_unique<btRigidBody>(info);
        b->_bt->setLinearVelocity(ToBt(b->_velocity));
        b->_bt->setAngularVelocity(ToBt(b->_angularVelocity));
    } else {
        // The Bullet body is reused, so its velocities carry over without a trip through the
        // component.
        b->_bt->setCollisionShape(shape);
        b->_bt->setMassProps(btMass, btInertia);
        b->_bt->setWorldTransform(world);
        // Bullet derives a kinematic body's velocity from the difference between these two
        // transforms. Leaving the old one would turn the rebuild into a sudden speed.
        b->_bt->setInterpolationWorldTransform(world);
    }
    // The world inertia depends on both the mass properties and the orientation, so this comes
    // after both are set.
    b->_bt->updateInertiaTensor();
    b->_bt->setDamping(0, 0);
    b->_bt->setUserPointer(b);
    b->_bt->setUserIndex(kBodyObject);
    // This flag is what makes Bullet call ContactAdded for the body's contacts.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->_bt->setCollisionFlags(flags);
    if (kinematic) {
        b->_bt->setLinearVelocity(btVector3(0, 0, 0));
        b->_bt->setAngularVelocity(btVector3(0, 0, 0));
        b->_bt->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forcing is needed for a body that was kinematic: Bullet's plain state change does not
        // leave DISABLE_DEACTIVATION. activate then also resets the sleep timer.
        b->_bt->forceActivationState(ACTIVE_TAG);
        b->_bt->activate(true);
    }
    // Must be set before AddBodyToWorld, because the pair filter reads it while overlapping pairs
    // are made.
    b->_layerBits = layers;
    b->_builtKinematic = kinematic;
    b->_builtDetect = b->_detectCollisions;
    b->PushSettings();

    // Triggers on a body are objects of their own that ride with it.
    for (auto& p : triggers) {
        Collider* c = p.c;
        btTransform inBody = fromPrincipal * p.local;
        c->_poseInBodyPos = FromBt(inBody.getOrigin());
        c->_poseInBodyRot = FromBt(inBody.getRotation());
        if (!c->_object) c->_object = std::make_unique<btCollisionObject>();
        c->_object->setCollisionShape(c->_shape.get());
        c->_object->setWorldTransform(world * inBody);
        // No contact response lets overlaps be found without pushing anything.
        c->_object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c->_object->forceActivationState(DISABLE_DEACTIVATION);
        c->_object->setUserPointer(c);
        c->_object->setUserIndex(kOwnObject);
    }

    AddBodyToWorld(b);
    b->_transformVersion = b->transform()->version();
    b->_dirty = false;
    int depth = 0;
    for (GameObject* go = b->gameObject()->parentObject(); go; go = go->parentObject()) ++depth;
    // The depth counts the ancestors, 0 for a root object. A change asks SyncStructure to sort the
    // bodies again, so that parents come before their children.
    if (depth != b->_depth) _sortBodies = true;
    b->_depth = depth;
    // The joints hold the old Bullet frames (relative to the centre of mass): build them again, from the
    // frames they keep.
    for (Joint* j : _joints)
        if (j->_body == b || j->_builtConnected == b->_bt.get()) {
            DestroyJoint(j);
            j->_needsBuild = true;
        }
}

void PhysicsWorld::DestroyStatic(Collider* c) {
    if (!c->_object) return;
    if (c->_inWorld && _world) _world->removeCollisionObject(c->_object.get());
    c->_inWorld = false;
    c->_object.reset();
}

// The old shape is kept for now because a Bullet object or compound may still point at it;
// SyncStructure frees it once the rebuilds are done.
void PhysicsWorld::ReplaceShape(Collider* c, const Vector3& scale) {
    if (c->_shape) _impl->graveyard.push_back(std::move(c->_shape));
    c->_shape = c->CreateShape(scale);
    c->_builtScale = scale;
    c->_shapeDirty = false;
}

// Builds the object of a collider that has no body. The old object is dropped before its shape is
// replaced.
void PhysicsWorld::BuildStatic(Collider* c) {
    DestroyStatic(c);
    ReplaceShape(c, c->transform()->lossyScale());
    c->_layer = c->gameObject()->layer();
    c->_transformVersion = c->transform()->version();
    c->_childIndex = -1;
    // Without a shape no object is made, and _object stays null.
    if (!c->_shape) return;
    c->_shape->setUserPointer(c);
    if (c->_isTrigger) {
        c->_object = std::make_unique<btCollisionObject>();
        c->_object->setCollisionShape(c->_shape.get());
    } else {
        // A massless body, so that when code moves it, it can turn kinematic and push with a velocity.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c->_shape.get());
        c->_object = std::make_unique<btRigidBody>(info);
    }
    c->_object->setWorldTransform(WorldShapePose(c));
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c->_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->_object->setCollisionFlags(flags);
    c->_object->setFriction(c->material().dynamicFriction);
    c->_object->setUserPointer(c);
    c->_object->setUserIndex(kOwnObject);
    _world->addCollisionObject(c->_object.get(), 2, -1);
    c->_inWorld = true;
}

// Takes down whatever part of the joint exists, so it also works for one that was never built or
// just partly built. _framesRead is left alone, which lets a rebuild keep the original frames.
void PhysicsWorld::DestroyJoint(Joint* j) {
    if (j->_feedback) {
        // What it last applied stays readable.
        j->_currentForce = FromBt(j->_feedback->m_appliedForceBodyA);
        j->_currentTorque = FromBt(j->_feedback->m_appliedTorqueBodyA);
    }
    if (j->_drive) {
        if (_world) _world->removeConstraint(j->_drive.get());
        j->_drive.reset();
    }
    if (j->_constraint) {
        if (_world) _world->removeConstraint(j->_constraint.get());
        j->_constraint.reset();
    }
    // The constraint holds a plain pointer to the feedback, so the feedback goes after it.
    j->_feedback.reset();
    j->_builtConnected = nullptr;
    j->_needsBuild = true;
    _anyDirty = true;
}

void PhysicsWorld::BuildJoint(Joint* j) {
    DestroyJoint(j);
    Rigidbody* body = j->GetComponent<Rigidbody>();
    if (!body) {
        // Reported once per joint, as SyncStructure tries again for as long as the joint still
        // needs building.
        if (!j->_warned) Log::Error(j->TypeName() + " on '" + j->name() + "' needs a Rigidbody on the same object");
        j->_warned = true;
        return;
    }
    Rigidbody* conn = j->_connectedBody.get();
    // _needsBuild is still set from DestroyJoint, so the joint waits and is tried at the next
    // sync.
    if (!body->_registered || !body->_bt) return;
    if (conn && (!conn->_registered || !conn->_bt)) return;
    // A joint connected to its own body is treated as one attached to the world.
    if (conn == body) conn = nullptr;
    int64_t connId = conn ? conn->GetInstanceID() : 0;
    // The frames are read again when the connected body differs from the one they were read for;
    // id 0 stands for the world.
    if (!j->_framesRead || j->_framesConnectedId != connId) {
        // Read the frames from the poses now; later rebuilds of either body reuse them.
        Transform* t = j->transform();
        Vector3 anchor = t->TransformPoint(j->_anchor);
        Quaternion frame = Joint::FrameFromAxes(j->_axis, j->secondaryAxisForFrame());
        Quaternion frameWorld = j->axesInWorldSpace() ? frame : t->rotation() * frame;
        // Automatic configuration makes both anchors the same world point, so the joint starts
        // without an error to pull together. Otherwise the given anchor is used, in the connected
        // body's space or, without one, in world space.
        if (j->_autoConfigureConnectedAnchor)
            j->_connectedAnchor = conn ? conn->transform()->InverseTransformPoint(anchor) : anchor;
        Vector3 connectedAnchor = conn ? conn->transform()->TransformPoint(j->_connectedAnchor) : j->_connectedAnchor;
        // Frames are stored relative to the body's pose and not its centre of mass, so they stay
        // valid when colliders change that centre.
        btTransform inBody = BodyPose(body).inverse() * ToBt(anchor, frameWorld);
        btTransform inConnected = ToBt(connectedAnchor, frameWorld);
        if (conn) inConnected = BodyPose(conn).inverse() * inConnected;
        j->_framePositionInBody = FromBt(inBody.getOrigin());
        j->_frameRotationInBody = FromBt(inBody.getRotation());
        j->_framePositionInConnected = FromBt(inConnected.getOrigin());
        j->_frameRotationInConnected = FromBt(inConnected.getRotation());
        j->_startLocalRotation =
            conn ? (Quaternion::Inverse(conn->transform()->rotation()) * t->rotation()).normalized() : t->rotation();
        j->_framesRead = true;
        j->_framesConnectedId = connId;
    }
    btRigidBody& a = *body->_bt;
    // Bullet's shared massless body stands for the world and sits at the identity, so a
    // world-space frame needs no conversion for it.
    btRigidBody& b = conn ? *conn->_bt : btTypedConstraint::getFixedBody();
    // Bullet's frames are relative to the bodies' centres of mass, which a collider change may move.
    btTransform frameA = ToBt(body->_comOffset, body->_comRotation).inverse() *
                         ToBt(j->_framePositionInBody, j->_frameRotationInBody);
    btTransform frameB = ToBt(j->_framePositionInConnected, j->_frameRotationInConnected);
    // With an unturned centre of mass at (0, -1, 0), a frame at (0, 1, 0) in the body becomes (0,
    // 2, 0) relative to that centre.
    if (conn) frameB = ToBt(conn->_comOffset, conn->_comRotation).inverse() * frameB;
    j->_body = body;
    j->_constraint = j->Build(a, b, frameA, frameB);
    if (!j->_constraint) return;
    j->_feedback = std::make_unique<btJointFeedback>();
    j->_constraint->setJointFeedback(j->_feedback.get());
    j->_constraint->enableFeedback(true);
    // The second argument stops the linked bodies from colliding. The drive below is added with
    // false, so this constraint alone carries that choice.
    _world->addConstraint(j->_constraint.get(), !j->_enableCollision);
    j->_drive = std::make_unique<DriveConstraint>(a, b);
    _world->addConstraint(j->_drive.get(), false);
    // Later rebuilds and removals of the connected body find the joint by this address; for a
    // joint to the world it is the fixed body's.
    j->_builtConnected = &b;
    j->_needsBuild = false;
    j->_settingsDirty = true;
}

// Brings the Bullet side up to date with the dirty flags and returns at once when nothing changed.
// Each stage relies on the one before it, so the order must stay.
void PhysicsWorld::SyncStructure() {
    EnsureWorld();
    if (!_anyDirty && !_attachmentsDirty) return;
    if (_attachmentsDirty) RebuildAttachments();
    for (Rigidbody* b : _bodies)
        if (b->_dirty) BuildBody(b);
    for (Collider* c : _colliders)
        if (!c->_body && (c->_shapeDirty || !c->_object)) {
            // Colliders with a body are left out, since BuildBody has already built their shapes.
            if (c->_shapeDirty || !c->_shape) BuildStatic(c);
        }
    for (Joint* j : _joints) {
        // A broken joint is not built again here.
        if (j->_needsBuild && !j->_broken) BuildJoint(j);
        // Settings are applied after building, as a fresh constraint has none of them yet;
        // BuildJoint marks them dirty for this.
        if (j->_constraint && j->_settingsDirty) {
            j->ApplySettings();
            j->_settingsDirty = false;
        }
    }
    // Bodies and static objects now point at their new shapes, so nothing uses the old ones any
    // more.
    _impl->graveyard.clear();
    // DestroyJoint raises the flag during the rebuilds above, so it is cleared and then set again
    // from what is really still waiting.
    _anyDirty = false;
    for (Rigidbody* b : _bodies)
        if (b->_dirty) _anyDirty = true;
    for (Joint* j : _joints)
        if (j->_needsBuild && !j->_broken) _anyDirty = true;  // waiting for a body; try again next time
    if (_sortBodies) {
        // Shallow bodies come first, then older ones: depth 0 with order 5 goes before depth 1
        // with order 2. Sorting after the loops leaves their iteration undisturbed.
        std::stable_sort(_bodies.begin(), _bodies.end(), [](Rigidbody* x, Rigidbody* y) {
            return x->_depth != y->_depth ? x->_depth < y->_depth : x->_order < y->_order;
        });
        _sortBodies = false;
    }
}

void PhysicsWorld::RefilterPairs() {
    _layersVersion = Layers::version();
    if (!_world) return;
    // Bullet filters a pair only when it is made: taking every object out and back in drops the pairs
    // the layer matrix now forbids and makes those it now allows. What changed must settle again, so the
    // bodies wake.
    for (Rigidbody* b : _bodies)
        if (b->_bt && b->_inWorld) {
            RemoveBodyFromWorld(b);
            AddBodyToWorld(b);
            // Kinematic bodies are kept from sleeping and need no waking.
            if (!b->_isKinematic) b->_bt->activate(true);
        }
    for (Collider* c : _colliders)
        if (!c->_body && c->_object && c->_inWorld) {
            _world->removeCollisionObject(c->_object.get());
            _world->addCollisionObject(c->_object.get(), 2, -1);
        }
}

void PhysicsWorld::RestoreCanonicalOrder() {
    _canonicalOrderPending = false;
    EnsureWorld();
    // Pending builds are finished first, so that the objects collected below are the current ones.
    SyncStructure();
    struct Entry {
        int64_t order;
        btCollisionObject* object;
        bool body;
        int group, mask;
    };
    std::vector<Entry> objects;
    auto note = [&](int64_t order, btCollisionObject* o, bool body) {
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        // Group and mask are read from the broadphase proxy now, because removing the object
        // destroys it. The fallbacks match the values used when objects are first added.
        objects.push_back({order, o, body, proxy ? proxy->m_collisionFilterGroup : (body ? 1 : 2),
                           proxy ? proxy->m_collisionFilterMask : -1});
    };
    for (Rigidbody* b : _bodies) {
        if (!b->_bt || !b->_inWorld) continue;
        note(b->_order, b->_bt.get(), true);
        // A body's triggers ride with it: they follow it.
        for (Collider* c : b->_colliders)
            if (c->_object && c->_inWorld) note(b->_order, c->_object.get(), false);
    }
    for (Collider* c : _colliders)
        if (!c->_body && c->_object && c->_inWorld) note(c->_order, c->_object.get(), false);
    // A body's triggers share its number, and the stable sort keeps them behind it: a static
    // collider 2 and a body 4 with two triggers give static, body, trigger, trigger.
    std::stable_sort(objects.begin(), objects.end(), [](const Entry& x, const Entry& y) { return x.order < y.order; });

    // Each constraint with whether it keeps its bodies from colliding (held in the bodies' references).
    struct Link {
        btTypedConstraint* constraint;
        bool noCollision;
    };
    std::vector<Link> links;
    auto linked = [&](btTypedConstraint* c) {
        if (!c) return;
        btRigidBody& a = c->getRigidBodyA();
        bool refs = false;
        // Bullet lists a constraint in its bodies' references just when it was added with
        // collisions disabled. This must be read before the removal below, which drops the
        // references.
        for (int i = 0; i < a.getNumConstraintRefs() && !refs; ++i) refs = a.getConstraintRef(i) == c;
        links.push_back({c, refs});
    };
    for (Joint* j : _joints) {
        if (!j->_constraint) continue;
        linked(j->_constraint.get());
        linked(j->_drive.get());
    }

    // Counting down keeps the remaining indices valid while the list shrinks. Constraints leave
    // before the bodies they refer to.
    for (int i = _world->getNumConstraints() - 1; i >= 0; --i) _world->removeConstraint(_world->getConstraint(i));
    for (const Entry& e : objects) {
        if (e.body) _world->removeRigidBody(static_cast<btRigidBody*>(e.object));
        else _world->removeCollisionObject(e.object);
    }
    // Nothing of ours is left in the world: the broadphase starts its trees and numbering over.
    if (_world->getNumCollisionObjects() == 0) _impl->broadphase.resetPool(&_impl->dispatcher);
    // Clears the state the solver carries from step to step, including the seed of its random
    // ordering.
    _impl->solver.reset();
    for (const Entry& e : objects) {
        if (e.body) _world->addRigidBody(static_cast<btRigidBody*>(e.object), e.group, e.mask);
        else _world->addCollisionObject(e.object, e.group, e.mask);
    }
    // Constraints return once their bodies are in, in joint order with each drive right after its
    // constraint, and with the same collision choice as before.
    for (const Link& l : links) _world->addConstraint(l.constraint, l.noCollision);
    // A kinematic body starts at rest where it stands: its speed over the first step comes from that
    // step's own moves, not from wherever it was last stepped (or built) before.
    for (Rigidbody* b : _bodies) {
        if (!b->_bt || !b->_inWorld || !b->_isKinematic) continue;
        // With both transforms equal, the velocity Bullet derives from their difference starts at
        // zero.
        b->_bt->setInterpolationWorldTransform(b->_bt->getWorldTransform());
        b->_bt->setLinearVelocity(btVector3(0, 0, 0));
        b->_bt->setAngularVelocity(btVector3(0, 0, 0));
        b->_bt->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b->_bt->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
}

}  // namespace vb
