#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/EnumNames.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vb {

using Json = nlohmann::ordered_json;

class GameObject;
class Component;

// Ids used for references between objects in a file (scene, prefab or clone) and back.
class RefTable {
public:
    virtual ~RefTable() = default;
    virtual Object* Resolve(int64_t id) const = 0;
    virtual int64_t IdOf(const Object* object) const = 0;
};

// Nearest object of type T for a reference: a component found on a referenced object, a referenced
// component's object or transform.
Object* CastReference(Object* found, const std::type_info& wanted, Object* (*cast)(Object*));

class FieldIO;
template <class T>
concept SerializableRecord = requires(T t, FieldIO& io) { t.Serialize(io); };

// Reads or writes the declared fields of a record, component or asset, in declared order.
// Reading keeps the current value of a missing field, collects a type error per bad field
// (naming the file and field) and lists the members it did not know.
class FieldIO {
public:
    static FieldIO Reader(const Json& source, std::string context, const RefTable* refs = nullptr);
    static FieldIO Writer(Json& target, const RefTable* refs = nullptr);

    bool reading() const { return _reading; }
    const std::string& context() const { return _context; }

    template <class T> void operator()(const char* name, T& value);

    // Errors met while reading ("file: field 'x': ...").
    const std::vector<std::string>& errors() const { return *_errors; }
    bool ok() const { return _errors->empty(); }
    // Members of the source that no declared field read.
    std::vector<std::string> UnknownFields() const;

    // Low-level conversions, shared with containers.
    template <class T> void ReadValue(const Json& j, T& value, const std::string& path);
    template <class T> void WriteValue(Json& j, const T& value);

private:
    FieldIO() = default;
    void Error(const std::string& path, const std::string& what);
    Object* ResolveId(const Json& j, const std::string& path);
    int64_t IdOf(const Object* o) const { return (_refs && o) ? _refs->IdOf(o) : 0; }
    static Object* LoadAsset(const std::string& name);

    bool _reading = true;
    const Json* _source = nullptr;
    Json* _target = nullptr;
    const RefTable* _refs = nullptr;
    std::string _context;
    std::string _prefix;
    std::set<std::string> _visited;
    std::shared_ptr<std::vector<std::string>> _errors = std::make_shared<std::vector<std::string>>();
};

// Writes a record as JSON text (two-space indent when indented) with members in declared order.
template <SerializableRecord T> Json RecordToJson(const T& record) {
    Json j = Json::object();
    FieldIO io = FieldIO::Writer(j);
    const_cast<T&>(record).Serialize(io);
    return j;
}
template <SerializableRecord T> std::string RecordToText(const T& record, bool indented = true) {
    return RecordToJson(record).dump(indented ? 2 : -1);
}
// Reads a record: unknown members are ignored, missing ones keep their defaults. False (with the
// reason in *error) when the text is not JSON or a member has the wrong type.
template <SerializableRecord T> bool RecordFromJson(const Json& j, T& record, std::string* error = nullptr) {
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    FieldIO io = FieldIO::Reader(j, "record");
    record.Serialize(io);
    if (!io.ok()) {
        if (error) *error = io.errors().front();
        return false;
    }
    return true;
}
template <SerializableRecord T> bool RecordFromText(const std::string& text, T& record, std::string* error = nullptr) {
    Json j;
    std::string why;
    if (!JsonFile::Parse(text, j, why)) {
        if (error) *error = why;
        return false;
    }
    return RecordFromJson(j, record, error);
}

// Floats are written in their shortest form (0.1, not 0.10000000149011612).
double FloatForJson(float value);

// Whether a JSON number converts to a float without overflowing (1e39 does not).
bool FitsFloat(const Json& j);
// Whether a JSON integer fits T (no wrapping of 4294967296 into an int).
template <class T> bool FitsInteger(const Json& j) {
    if constexpr (std::is_same_v<T, bool>) {
        return true;
    } else if (j.is_number_unsigned()) {
        return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    } else {
        int64_t v = j.get<int64_t>();
        if constexpr (std::is_unsigned_v<T>) return v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<T>::max();
        else return v >= static_cast<int64_t>(std::numeric_limits<T>::min()) && v <= static_cast<int64_t>(std::numeric_limits<T>::max());
    }
}

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T> struct IsStringMap : std::false_type {};
template <class V> struct IsStringMap<std::map<std::string, V>> : std::true_type {
    using Value = V;
};
template <class T> Object* CastTo(Object* o) { return dynamic_cast<T*>(o); }
}  // namespace detail

template <class T> void FieldIO::operator()(const char* name, T& value) {
    if (_reading) {
        _visited.insert(name);
        auto it = _source->find(name);
        if (it == _source->end()) return;
        ReadValue(*it, value, _prefix + name);
    } else {
        Json& slot = (*_target)[name];
        WriteValue(slot, value);
    }
}

template <class T> void FieldIO::ReadValue(const Json& j, T& value, const std::string& path) {
    try {
        if constexpr (SerializableRecord<T>) {
            if (j.is_null()) return;
            if (!j.is_object()) return Error(path, "expected an object");
            FieldIO sub;
            sub._reading = true;
            sub._source = &j;
            sub._refs = _refs;
            sub._context = _context;
            sub._prefix = path + ".";
            sub._errors = _errors;
            value.Serialize(sub);
        } else if constexpr (detail::IsVector<T>::value) {
            if (j.is_null()) {
                value.clear();
                return;
            }
            if (!j.is_array()) return Error(path, "expected an array");
            T out;
            out.resize(j.size());
            for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], out[i], path + "[" + std::to_string(i) + "]");
            value = std::move(out);
        } else if constexpr (detail::IsStringMap<T>::value) {
            if (j.is_null()) {
                value.clear();
                return;
            }
            if (!j.is_object()) return Error(path, "expected an object");
            T out;
            for (auto it = j.begin(); it != j.end(); ++it) ReadValue(it.value(), out[it.key()], path + "." + it.key());
            value = std::move(out);
        } else if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            Object* o = ResolveId(j, path);
            value.Reset(static_cast<Target*>(CastReference(o, typeid(Target), &detail::CastTo<Target>)));
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<DataAsset, std::remove_pointer_t<T>>) {
            using Target = std::remove_pointer_t<T>;
            if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
                value = nullptr;
                return;
            }
            if (!j.is_string()) return Error(path, "expected an asset name");
            Object* o = LoadAsset(j.get<std::string>());
            auto* typed = dynamic_cast<Target*>(o);
            if (!typed) return Error(path, "no asset of the right type named \"" + j.get<std::string>() + "\"");
            value = typed;
        } else if constexpr (NamedEnum<T>) {
            if (j.is_number_integer()) {
                if (!FitsInteger<std::underlying_type_t<T>>(j))
                    return Error(path, "the number " + j.dump() + " is out of range");
                value = static_cast<T>(j.get<long long>());
            } else if (j.is_string()) {
                if (!TryParseEnum(j.get<std::string>(), value)) Error(path, "unknown name \"" + j.get<std::string>() + "\"");
            } else {
                Error(path, "expected a name or a number");
            }
        } else if constexpr (std::is_same_v<T, float>) {
            if (!j.is_number()) return Error(path, "expected a number");
            if (!FitsFloat(j)) return Error(path, "the number " + j.dump() + " is out of range");
            value = j.get<float>();
        } else if constexpr (std::is_same_v<T, double>) {
            if (!j.is_number()) return Error(path, "expected a number");
            value = j.get<double>();
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return Error(path, "expected true or false");
            value = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) return Error(path, "expected an integer");
            if (!FitsInteger<T>(j)) return Error(path, "the number " + j.dump() + " is out of range");
            value = j.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_null()) {
                value.clear();
                return;
            }
            if (!j.is_string()) return Error(path, "expected a text");
            value = j.get<std::string>();
        } else {
            value = j.get<T>();
        }
    } catch (const nlohmann::json::exception& e) {
        Error(path, e.what());
    }
}

template <class T> void FieldIO::WriteValue(Json& j, const T& value) {
    if constexpr (SerializableRecord<T>) {
        j = Json::object();
        FieldIO sub = Writer(j, _refs);
        const_cast<T&>(value).Serialize(sub);
    } else if constexpr (detail::IsVector<T>::value) {
        j = Json::array();
        for (const auto& e : value) {
            Json item;
            WriteValue(item, e);
            j.push_back(std::move(item));
        }
    } else if constexpr (detail::IsStringMap<T>::value) {
        j = Json::object();
        for (const auto& [k, v] : value) WriteValue(j[k], v);
    } else if constexpr (detail::IsRef<T>::value) {
        int64_t id = IdOf(value.get());
        j = id ? Json(id) : Json(nullptr);
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<DataAsset, std::remove_pointer_t<T>>) {
        j = value ? Json(static_cast<const Object*>(value)->name()) : Json(nullptr);
    } else if constexpr (NamedEnum<T>) {
        j = EnumToString(value);
    } else if constexpr (std::is_same_v<T, float>) {
        j = FloatForJson(value);
    } else {
        j = value;
    }
}

// JSON forms of the math types: arrays [x, y, z]; objects {"x":..} are read too.
void to_json(Json& j, const Vector2& v);
void from_json(const Json& j, Vector2& v);
void to_json(Json& j, const Vector3& v);
void from_json(const Json& j, Vector3& v);
void to_json(Json& j, const Vector4& v);
void from_json(const Json& j, Vector4& v);
// Quaternions as [x, y, z, w]; three numbers are read as Euler angles.
void to_json(Json& j, const Quaternion& q);
void from_json(const Json& j, Quaternion& q);
// Colours as [r, g, b, a] or "#RRGGBB(AA)".
void to_json(Json& j, const Color& c);
void from_json(const Json& j, Color& c);

}  // namespace vb
