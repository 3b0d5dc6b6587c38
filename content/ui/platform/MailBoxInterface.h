// The mailbox screens as scene data: the panel, its row and reward area, and the HUD's mailbox button.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Registers the templates "MailBoxPanel", "MailRow" (a row, made by the panel as the list grows) and
// "MailBoxRewardContent" (the reward area, made by the panel at its start).
void RegisterMailBoxInterfaceTemplates();
// The HUD's mailbox button with its count badge, under the HUD's top bar.
void BuildMailBoxButton(engine::GameObject* topBar);

} // namespace game
