#pragma once
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "puzzle_ui/WordBoard.h"

namespace Pelloran {

// The coin display of the word screen (a scene singleton): after the board has credited the coins
// of collected cells, a gold coin flies from each collected marker to `animateTo` (the coin
// balance), one after another; the balance shown counts up as they land.
class CoinController : public CoinDisplay {
public:
    static CoinController* Instance();

    // Where the coins fly to; the lead sets it to the top bar's coin balance.
    Engine::Ref<Engine::RectTransform> animateTo;
    float flyDuration = 0.6f;
    float delayBetweenCoins = 0.08f;
    // Scale of a coin when it lands.
    float arrivalScale = 0.8f;
    // The balance to show: raised as each coin lands, ending with the new balance (at once when
    // there is no target to fly to).
    Engine::Event<int> OnBalanceShown;

    void AnimateCoins(int fromBalance, int toBalance, const std::vector<Engine::RectTransform*>& coins) override;
    // Shows `coins` at once; coins still in flight land without changing it.
    void SetCoinsText(int coins);
    // Coins credited now that fly later (a completed level's award, from its popup): the balance
    // shown stays at `shown` until landing coins have brought it to `until` (or SetCoinsText).
    void HoldBalance(int shown, int until);
    // Whether the balance shown is not the player's balance yet: coins in flight or held.
    bool Holding() const { return _holding || FlyingCount() > 0; }

    // Coins in flight.
    size_t FlyingCount() const;
    int DisplayedBalance() const { return _displayed; }

private:
    void Landed(int sequence, int fromBalance, int toBalance, int index, int count);

    int _displayed = 0;
    // Each AnimateCoins call is a sequence. Sequences that follow one another while coins are in
    // flight count up together; a balance that went down in between (coins spent) starts afresh,
    // and the coins of the earlier sequences then land without changing the shown balance.
    int _sequence = 0;
    int _firstCountedSequence = 0;
    int _lastToBalance = 0;
    bool _holding = false;
    int _holdUntil = 0;
    std::vector<Engine::Ref<Engine::GameObject>> _flying;
};

}  // namespace Pelloran
