/*
 * Gives each live object a slot and a generation, so that an id can be checked without touching
 * the object's memory. Construction takes a slot and raises its generation, destruction empties
 * the slot and offers it for reuse, and Find compares the two.
 */
#include "engine/Object.h"

#include <cassert>
#include <vector>

namespace Engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
// Registry of live objects, touched only from the main thread.
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null id
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    Registry& r = Reg();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = uint32_t(r.slots.size());
        r.slots.push_back({});
    }
    Slot& s = r.slots[index];
    s.object = this;
    // Makes ids from the slot's earlier object stale: after {3, 1} is destroyed, the next object
    // there is {3, 2}, and Find({3, 1}) gives nullptr.
    ++s.generation;
    // On wrap-around 0 is skipped, as it is the generation of a slot never used.
    if (s.generation == 0) s.generation = 1;
    _id = {index, s.generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[_id.index];
    assert(s.object == this);
    s.object = nullptr;
    r.freeList.push_back(_id.index);
    --r.live;
}

Object* Object::Find(ObjectId id) {
    if (id.index == 0) return nullptr;
    Registry& r = Reg();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace Engine
