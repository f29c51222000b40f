/*
 * Holds the parts of FieldIO that need no template, and the JSON forms of the math types. A reader
 * or writer is made by its factory, then a record's Serialize passes each field to it, and the
 * templates in the header call back here for ids, assets and errors. The math conversions report
 * bad input by throwing JSON exceptions, which ReadValue catches and records against the field's
 * path.
 */
#include "engine/core/FieldIO.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"

namespace vb {

// Keeps pointers to source and refs, so both must outlive the returned reader.
FieldIO FieldIO::Reader(const Json& source, std::string context, const RefTable* refs) {
    FieldIO io;
    io._reading = true;
    io._source = &source;
    io._context = std::move(context);
    io._refs = refs;
    return io;
}

FieldIO FieldIO::Writer(Json& target, const RefTable* refs) {
    FieldIO io;
    io._reading = false;
    // Anything but an object is replaced by an empty one, because fields are stored by name. An
    // existing object keeps its other members.
    if (!target.is_object()) target = Json::object();
    io._target = &target;
    io._refs = refs;
    return io;
}

std::vector<std::string> FieldIO::UnknownFields() const {
    std::vector<std::string> unknown;
    if (!_reading || !_source || !_source->is_object()) return unknown;
    // Looks only at this reader's own level. A nested record is read by a reader with its own
    // _visited, so its unknown members do not appear here.
    for (auto it = _source->begin(); it != _source->end(); ++it)
        if (!_visited.count(it.key())) unknown.push_back(_prefix + it.key());
    return unknown;
}

void FieldIO::Error(const std::string& path, const std::string& what) {
    // Nested readers share this list, so an error deep in a record also makes the outermost
    // reader's ok() false.
    _errors->push_back(_context + ": field '" + path + "': " + what);
}

Object* FieldIO::ResolveId(const Json& j, const std::string& path) {
    // Null and 0 both mean "no reference" and are no error; WriteValue writes null when an object
    // has no id.
    if (j.is_null()) return nullptr;
    if (!j.is_number_integer()) {
        Error(path, "expected an object id");
        return nullptr;
    }
    int64_t id = j.get<int64_t>();
    if (id == 0) return nullptr;
    if (!_refs) {
        Error(path, "references need a scene or prefab");
        return nullptr;
    }
    Object* o = _refs->Resolve(id);
    if (!o) Error(path, "no object with id " + std::to_string(id));
    return o;
}

Object* FieldIO::LoadAsset(const std::string& name) { return AssetDatabase::LoadByName(name); }

Object* CastReference(Object* found, const std::type_info& wanted, Object* (*cast)(Object*)) {
    if (!found) return nullptr;
    // The object itself is tried first, then its GameObject, then the first component there that
    // casts. A reference to one component can therefore fill a field of a sibling's type.
    if (Object* direct = cast(found)) return direct;
    GameObject* go = dynamic_cast<GameObject*>(found);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(found)) go = c->gameObject();
    }
    if (!go) return nullptr;
    if (wanted == typeid(GameObject)) return go;
    for (auto& c : go->components())
        if (Object* o = cast(c.get())) return o;
    return nullptr;
}

double FloatForJson(float value) {
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float;
    // reading that text as a double gives the number to store.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return value;
    *p = 0;
    return std::strtod(buf, nullptr);
}

bool FitsFloat(const Json& j) {
    // Integers need no check: the largest 64-bit value, about 1.8e19, is far below the float
    // maximum of about 3.4e38.
    if (!j.is_number_float()) return true;
    double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

namespace {
float Number(const Json& j) {
    if (!j.is_number()) throw Json::type_error::create(302, "expected a number, not " + std::string(j.type_name()), &j);
    if (!FitsFloat(j)) throw Json::out_of_range::create(406, "the number " + j.dump() + " is out of range", &j);
    return j.get<float>();
}
// Arrays are read by index and objects by key. A key that is absent counts as 0, so {"x": 2} read
// as a Vector3 gives (2, 0, 0).
float Num(const Json& j, const char* key, size_t index) {
    if (j.is_array()) return Number(j.at(index));
    auto it = j.find(key);
    return it == j.end() ? 0.0f : Number(*it);
}
void RequireShape(const Json& j, size_t minItems, const char* what) {
    // Extra array items are accepted and ignored; only too few are an error.
    if (j.is_array() && j.size() >= minItems) return;
    if (j.is_object()) return;
    throw Json::type_error::create(302, std::string("expected ") + what, &j);
}
Json Floats(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float v : values) a.push_back(FloatForJson(v));
    return a;
}
}  // namespace

void to_json(Json& j, const Vector2& v) { j = Floats({v.x, v.y}); }
void from_json(const Json& j, Vector2& v) {
    RequireShape(j, 2, "[x, y]");
    // The numbers are all read before the assignment, so an exception leaves v as it was.
    v = {Num(j, "x", 0), Num(j, "y", 1)};
}
void to_json(Json& j, const Vector3& v) { j = Floats({v.x, v.y, v.z}); }
void from_json(const Json& j, Vector3& v) {
    RequireShape(j, 3, "[x, y, z]");
    v = {Num(j, "x", 0), Num(j, "y", 1), Num(j, "z", 2)};
}
void to_json(Json& j, const Vector4& v) { j = Floats({v.x, v.y, v.z, v.w}); }
void from_json(const Json& j, Vector4& v) {
    RequireShape(j, 4, "[x, y, z, w]");
    v = {Num(j, "x", 0), Num(j, "y", 1), Num(j, "z", 2), Num(j, "w", 3)};
}
void to_json(Json& j, const Quaternion& q) { j = Floats({q.x, q.y, q.z, q.w}); }
void from_json(const Json& j, Quaternion& q) {
    RequireShape(j, 3, "[x, y, z, w] or Euler angles [x, y, z]");
    // Only an array of exactly three is taken as Euler angles. An object is always read as
    // quaternion parts, with w defaulting to 1.
    if (j.is_array() && j.size() == 3) {
        q = Quaternion::Euler(Num(j, "x", 0), Num(j, "y", 1), Num(j, "z", 2));
    } else {
        q = Quaternion::Normalize({Num(j, "x", 0), Num(j, "y", 1), Num(j, "z", 2),
                                   j.is_array() ? Number(j.at(3)) : (j.contains("w") ? Number(j.at("w")) : 1.0f)});
    }
}
void to_json(Json& j, const Color& c) { j = Floats({c.r, c.g, c.b, c.a}); }
void from_json(const Json& j, Color& c) {
    if (j.is_string()) {
        if (!Color::TryParseHtml(j.get<std::string>().c_str(), c))
            throw Json::type_error::create(302, "expected a colour \"#RRGGBB\"", &j);
        return;
    }
    // Three items are enough because alpha defaults to 1, in arrays and objects alike.
    RequireShape(j, 3, "[r, g, b, a]");
    if (j.is_array())
        c = {Number(j.at(0)), Number(j.at(1)), Number(j.at(2)), j.size() > 3 ? Number(j.at(3)) : 1.0f};
    else
        c = {Num(j, "r", 0), Num(j, "g", 0), Num(j, "b", 0), j.contains("a") ? Number(j.at("a")) : 1.0f};
}

}  // namespace vb
