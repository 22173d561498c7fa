/*
 * A value that calls its subscribers when it changes. Each subscription shares a flag with its
 * entry in the list: Dispose clears the flag, and the entry is removed at a later Prune. Observers
 * may subscribe, dispose or set the value from inside a call.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// A subscription to an observable; Dispose stops the notifications. Dropping it does not.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<bool> active) : _active(std::move(active)) {}
    void Dispose() {
        if (_active) *_active = false;
        _active.reset();
    }
    bool IsActive() const { return _active && *_active; }

private:
    // Shared with the entry, so Dispose stays valid after the observable is gone.
    std::shared_ptr<bool> _active;
};

// An observable integer: subscribers hear the current value at once and every change after.
template <class T>
class Observable {
public:
    Observable() = default;
    explicit Observable(T initial) : _value(initial) {}

    const T& Value() const { return _value; }
    void SetValue(const T& v) {
        // Setting an equal value notifies nobody.
        if (v == _value) return;
        _value = v;
        Notify();
    }
    Observable& operator=(const T& v) {
        SetValue(v);
        return *this;
    }

    Subscription Subscribe(std::function<void(const T&)> observer) {
        auto active = std::make_shared<bool>(true);
        _observers.push_back({active, std::move(observer)});
        auto& fn = _observers.back().fn;
        // Calls a copy, because an observer that subscribes again can make the vector reallocate
        // and move the stored function while it runs.
        auto copy = fn;
        copy(_value);
        return Subscription(active);
    }
    size_t SubscriberCount() {
        Prune();
        return _observers.size();
    }

private:
    struct Entry {
        std::shared_ptr<bool> active;
        std::function<void(const T&)> fn;
    };
    void Prune() {
        std::erase_if(_observers, [](const Entry& e) { return !*e.active; });
    }
    void Notify() {
        Prune();
        // Iterates over a copy, as observers may change the list. The flag is tested again before
        // each call, so one disposed by an earlier observer in this round is skipped.
        auto snapshot = _observers;
        for (auto& e : snapshot)
            if (*e.active) e.fn(_value);
    }
    T _value{};
    std::vector<Entry> _observers;
};

using ObservableInt = Observable<int>;

}  // namespace Engine
