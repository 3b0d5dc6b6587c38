// The quest zone reached by an unlocked character.
#include "progression/quests/QuestZoneComplete.h"

#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Rigidbody2D.h"
#include "progression/quests/QuestZoneAutoComplete.h"
#include "world/characters/Character.h"

namespace game {

// Turns a collider entering the zone into a zone report once the quest and the character pass the
// checks. The scene's actions run inside ReportZone, after the message and the counter but before
// the save.
void QuestZoneComplete::OnTriggerEnter2D(engine::Collider2D* other) {
    const QuestData* row = ConfigWrapperQuest::GetQuestData(questId);
    if (row == nullptr || DataWrapperQuest::IsQuestCompleted(questId) || other == nullptr) return;
    Character* character = other->gameObject()->GetComponentInParent<Character>();
    // The collider may sit outside the character's own hierarchy, so the body it is attached to
    // gives a second way to find the character.
    if (character == nullptr)
        if (const auto* body = other->attachedRigidbody())
            character = body->gameObject()->GetComponentInParent<Character>();
    if (character == nullptr || !DataWrapperCharacter::IsCharacterUnlocked(character->characterName)) return;
    // A copy: a scene action may change the list.
    const auto actions = onCharacterHitCollider;
    // Capturing the local list by reference works because ReportZone calls this before it returns.
    QuestZoneAutoComplete::ReportZone(*row, [&actions] {
        for (const auto& action : actions)
            if (action) action();
    });
}

} // namespace game
