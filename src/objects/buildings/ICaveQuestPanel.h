// What the cave quest table asks of the cave quest panel it creates: the table builds the panel from its
// template and reaches it through this interface, found on the panel's root.
#pragma once

namespace game {

class ICaveQuestPanel {
public:
    // The address of the panel's template in the remote content.
    static constexpr const char* TEMPLATE = "CaveQuestPanel";

    virtual ~ICaveQuestPanel() = default;

    // Adds a row for each active cave quest that has none.
    virtual void Initialize() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Whether the panel is on screen.
    virtual bool IsShown() const = 0;
    // Whether some cave quest has met its goal and waits for its claim.
    virtual bool CheckQuestDone() const = 0;
};

} // namespace game
