// The salvage panel as scene data.
#pragma once

namespace game {

// Registers the template "SalvageUI".
void RegisterSalvageInterfaceTemplates();

} // namespace game
