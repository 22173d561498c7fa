/*
 * Flies coin images from their markers to a target and raises the displayed balance as they land.
 * AnimateCoins numbers each batch and hands that number to the landing callbacks; Landed ignores
 * batches older than _firstCountedSequence. HoldBalance and SetCoinsText move that threshold
 * forward, so coins already in the air finish their flight without changing the number. Every
 * change of the displayed value is announced through OnBalanceShown.
 */
#include "puzzle_ui/CoinController.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "screens/UIAnimation.h"
#include "ui_style/Style.h"

namespace Pelloran {

// Null when the current display is of another type or there is none.
CoinController* CoinController::Instance() { return dynamic_cast<CoinController*>(CoinDisplay::Instance()); }

size_t CoinController::FlyingCount() const {
    return size_t(std::count_if(_flying.begin(), _flying.end(), [](const Engine::Ref<Engine::GameObject>& r) {
        const Engine::GameObject* g = r.Get();
        return g && !g->IsDestroyed();
    }));
}

void CoinController::AnimateCoins(int fromBalance, int toBalance, const std::vector<Engine::RectTransform*>& coins) {
    using namespace Engine;
    // Landed coins leave dead references behind; they must go first, as the test for an empty list
    // below means that nothing is in flight.
    std::erase_if(_flying, [](const Ref<GameObject>& r) { return !r || r->IsDestroyed(); });
    RectTransform* layer = gameObject()->rectTransform();
    RectTransform* target = animateTo.Get();
    const int count = int(coins.size());
    const int sequence = ++_sequence;
    // Nothing in flight, or fewer coins than the last sequence ended with: the shown balance
    // starts from this sequence's own.
    if (_flying.empty() || fromBalance < _lastToBalance) {
        // Coins of earlier batches still land, but no longer count. When neither case holds, the
        // batches overlap and both go on raising the same displayed value.
        _firstCountedSequence = sequence;
        _displayed = fromBalance;
    }
    _lastToBalance = toBalance;
    // With no way to fly, the new balance shows at once, and earlier coins stop counting so that
    // they can't alter it afterwards.
    if (!layer || !target || count == 0 || !gameObject()->activeInHierarchy()) {
        _firstCountedSequence = sequence;
        _displayed = toBalance;
        if (_holding && _displayed >= _holdUntil) _holding = false;
        OnBalanceShown.Invoke(toBalance);
        return;
    }
    // Everything in the layer's own space; anchored positions count from its centre.
    const Rect layerRect = layer->rect();
    auto toAnchored = [&](Vector2 world) { return layer->InverseTransformPoint(world) - layerRect.center(); };
    const Vector2 end = toAnchored(target->WorldRect().center());
    Ref<CoinController> self(this);
    for (int k = 0; k < count; ++k) {
        RectTransform* marker = coins[size_t(k)];
        if (!marker) continue;
        const Rect world = marker->WorldRect();
        const Vector2 start = toAnchored(world.center());
        const Vector2 corner = toAnchored({world.xMax(), world.yMax()});
        // Twice the larger half extent, measured in the layer's space so that the marker's scaling
        // is included. A centre at (100, 40) and a corner at (130, 65) give 60 and 50, so the side
        // is 60.
        const float side = std::max(2 * std::abs(corner.x - start.x), 2 * std::abs(corner.y - start.y));

        GameObject* g = GameObject::CreateUI("FlyingCoin_" + std::to_string(k), layer, false);
        RectTransform* rt = g->rectTransform();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        // A marker without any size falls back to the standard coin size.
        rt->sizeDelta = {side > 0 ? side : Style::Space::COIN_MARKER, side > 0 ? side : Style::Space::COIN_MARKER};
        rt->anchoredPosition = start;
        auto* image = g->AddComponent<Image>();
        image->shape = Image::Shape::Circle;
        image->color = Style::Palette::GOLD;
        image->outline.enabled = true;
        image->outline.color = Style::Palette::GOLD_RIM;
        image->outline.width = 7;
        image->raycastTarget = false;
        g->SetActive(true);
        _flying.emplace_back(g);

        const float delay = delayBetweenCoins * float(k);
        // Position and scale run as four separate animations; sharing delay, style and duration
        // keeps them in step as one movement.
        auto play = [&](UIAnimation* a) {
            if (!a) return;
            a->style = UIAnimation::Style::EaseOut;
            a->startDelay = delay;
            a->startOnFirstFrame = true;
            a->Play();
        };
        UIAnimation* x = UIAnimation::PositionX(rt, start.x, end.x, flyDuration);
        UIAnimation* y = UIAnimation::PositionY(rt, start.y, end.y, flyDuration);
        // Only the horizontal animation reports the end, so each coin lands once. The callback
        // holds a Ref to the controller, which may be gone by then, and still destroys the coin in
        // that case.
        if (x)
            x->OnAnimationFinished = [self, sequence, fromBalance, toBalance, k, count](GameObject* coin) {
                if (coin) Engine::Destroy(coin);
                if (CoinController* c = self.Get()) c->Landed(sequence, fromBalance, toBalance, k, count);
            };
        play(x);
        play(y);
        play(UIAnimation::ScaleX(rt, 1, arrivalScale, flyDuration));
        play(UIAnimation::ScaleY(rt, 1, arrivalScale, flyDuration));
    }
}

void CoinController::HoldBalance(int shown, int until) {
    // Coins still on their way land without raising it: the held value already counts them.
    _firstCountedSequence = _sequence + 1;
    _displayed = shown;
    _lastToBalance = shown;
    // Holding makes sense only while there is something left to climb to; it ends in Landed, or in
    // AnimateCoins when nothing can fly, once the displayed value reaches _holdUntil.
    _holding = until > shown;
    _holdUntil = until;
    OnBalanceShown.Invoke(shown);
}

void CoinController::SetCoinsText(int coins) {
    _holding = false;
    // Takes a fresh number that no coin carries, so every batch launched before falls below the
    // threshold.
    _firstCountedSequence = ++_sequence;
    _lastToBalance = coins;
    _displayed = coins;
    OnBalanceShown.Invoke(coins);
}

// Each coin adds an equal share, rounded down: from 100 to 200 with three coins, the balance shows
// 133, 166 and then 200. The product is computed in long long, as a large gain times the index
// could overflow an int.
void CoinController::Landed(int sequence, int fromBalance, int toBalance, int index, int count) {
    if (sequence < _firstCountedSequence) return;
    // The shown balance climbs evenly with the coins; the last one shows the new balance.
    const int shown = index + 1 >= count ? toBalance
                                         : fromBalance + int((long long)(toBalance - fromBalance) * (index + 1) / count);
    // Coins of overlapping batches may land in mixed order; taking the maximum keeps a lower share
    // from pulling the number back down.
    _displayed = std::max(_displayed, shown);
    if (_holding && _displayed >= _holdUntil) _holding = false;
    OnBalanceShown.Invoke(_displayed);
}

}  // namespace Pelloran
