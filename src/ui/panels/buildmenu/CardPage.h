// What the build menu's pages of sheet rows share: their cards, made once from a template, one per row and
// kept by the row's id, and refreshed each time the page shows.
#pragma once

#include "core/pool/ObjectPool.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <string>
#include <utility>
#include <vector>

namespace game::cardpage {

// A page's cards by the id of their row, in the order they were made.
template <class Card> using Cards = std::vector<std::pair<std::string, engine::WeakRef<Card>>>;

// The card of that id; none when the page has no card of it (or it went).
template <class Card> Card* Find(const Cards<Card>& cards, const std::string& id) {
    for (const auto& entry : cards)
        if (entry.first == id) return entry.second.Get();
    return nullptr;
}

// One card per row, from `cardTemplate` under `holder`: named by the row's id (scripts and tests reach it
// so) and given its row. A template that makes no Card (or none at all) is logged as `missing`, and no more
// cards are made.
template <class Card, class Rows>
void Make(Cards<Card>& cards, const ObjectTemplate& cardTemplate, engine::GameObject* holder,
          const Rows& rows, const char* missing) {
    for (const auto& row : rows) {
        engine::GameObject* made =
            cardTemplate.empty() ? nullptr : engine::Engine::Current().Instantiate(cardTemplate.name, holder);
        Card* card = made != nullptr ? made->GetComponent<Card>() : nullptr;
        if (card == nullptr) {
            engine::Log::Error(missing);
            if (made != nullptr) engine::Object::Destroy(made);
            break;
        }
        made->SetName(row.id);
        cards.emplace_back(row.id, card);
        card->InitData(row);
    }
}

// Every card still there shows its row's state again.
template <class Card> void Refresh(const Cards<Card>& cards) {
    for (const auto& entry : cards)
        if (Card* card = entry.second.Get()) card->Init();
}

} // namespace game::cardpage
