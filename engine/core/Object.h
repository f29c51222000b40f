#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace vb {

class Object;

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct ObjectLife {
    Object* object = nullptr;
};

// Base of everything a scene or the asset store owns: game objects, components, data assets.
// A destroyed object compares as nothing through its handles (see Ref).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    // Unique for the life of the process; never reused.
    int64_t GetInstanceID() const { return _instanceId; }
    // The class name as the engine's registries know it.
    virtual std::string TypeName() const;

    const std::shared_ptr<ObjectLife>& life() const { return _life; }

    // Looks an object up by instance id; nothing once it is destroyed.
    static Object* FindByInstanceID(int64_t id);

protected:
    std::string _name;

private:
    int64_t _instanceId;
    std::shared_ptr<ObjectLife> _life;
};


}  // namespace vb
