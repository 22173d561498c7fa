#pragma once
#include <cstdint>
#include <functional>

#include "core/UserData.h"

namespace Pelloran {

// The player's coins as the puzzle earns and spends them: the one place in the puzzle that
// writes the balance (the `currency` record of the player's data, or one a test gives it).
class CoinPurse {
public:
    // The player's record's coins.
    CoinPurse() = default;
    // Another record's coins (tests).
    explicit CoinPurse(Mivaro::UserData::Currency& currency) : _currency(&currency) {}

    int32_t Balance() const { return Currency().virtual_currency; }
    // Adds `coins` × `multiplier`, the product held to the 32-bit range; the balance itself never
    // goes below 0 nor past its limit (the record's rule).
    void Give(int32_t coins, int32_t multiplier = 1);
    // Takes the price; the balance stops at 0 (a price already checked against it may exceed it).
    void Spend(int32_t price);
    // Queues the player's record's save (off the main thread; a failed save is reported by the
    // record); nothing for a test's record.
    void Save();
    // The balance covers the price.
    bool CanAfford(int32_t price) const { return Balance() >= price; }
    // Told of every change Give and Spend make to the balance (gain positive, loss negative).
    std::function<void(int64_t change)> onChange;

private:
    Mivaro::UserData::Currency& Currency() const {
        return _currency ? *_currency : Mivaro::UserData::Instance().currency;
    }
    Mivaro::UserData::Currency* _currency = nullptr;
};

}  // namespace Pelloran
