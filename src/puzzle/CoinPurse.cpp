#include "puzzle/CoinPurse.h"

#include <algorithm>
#include <climits>

namespace Pelloran {

void CoinPurse::Give(int32_t coins, int32_t multiplier) {
    const int64_t amount = std::clamp<int64_t>(int64_t(coins) * multiplier, INT32_MIN, INT32_MAX);
    Currency().AddVirtualCurrency(int32_t(amount));
}

void CoinPurse::Save() {
    if (!_currency) Mivaro::UserData::Instance().SaveInBackground();
}

void CoinPurse::Spend(int32_t price) { Currency().ConsumeVirtualCurrency(price); }

}  // namespace Pelloran
