/*
 * Changes the balance through the currency record and reports the difference actually seen, not
 * the amount asked for.
 */
#include "puzzle/CoinPurse.h"

#include <algorithm>
#include <climits>

namespace Pelloran {

void CoinPurse::Give(int32_t coins, int32_t multiplier) {
    // Multiplied in 64 bits: 1500000000 × 2 is held to 2147483647 instead of overflowing.
    const int64_t amount = std::clamp<int64_t>(int64_t(coins) * multiplier, INT32_MIN, INT32_MAX);
    const int64_t before = Balance();
    Currency().AddVirtualCurrency(int32_t(amount));
    if (onChange && Balance() != before) onChange(Balance() - before);
}

void CoinPurse::Save() {
    if (!_currency) Mivaro::UserData::Instance().SaveInBackground();
}

void CoinPurse::Spend(int32_t price) {
    const int64_t before = Balance();
    Currency().ConsumeVirtualCurrency(price);
    // With 30 coins and a price of 50, the change told is -30.
    if (onChange && Balance() != before) onChange(Balance() - before);
}

}  // namespace Pelloran
