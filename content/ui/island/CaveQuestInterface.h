// The cave quest panel and its row as scene data.
#pragma once

namespace game {

// Registers the templates "CaveQuestPanel" and "CaveQuestElement".
void RegisterCaveQuestInterfaceTemplates();

} // namespace game
