#pragma once
#include <cstdint>
#include <string>

namespace Engine {

// Identity of a live engine object: slot index + generation. Zero is no object.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNull() const { return index == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // The live object behind an id, or nullptr once it is gone (or its slot was reused).
    static Object* Find(ObjectId id);
    static bool Alive(ObjectId id) { return Find(id) != nullptr; }
    static size_t LiveCount();

private:
    ObjectId _id;
};

// A weak handle that reads as null once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        Object* o = Object::Find(_id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return _id == other._id; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

private:
    ObjectId _id;
};

}  // namespace Engine
