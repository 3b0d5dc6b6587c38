// The cooking panel as the cooking building opens it (the panel knows its one building).
#pragma once

namespace game {

class ICookingPanel {
public:
    virtual ~ICookingPanel() = default;
    virtual void Init() = 0;
};

} // namespace game
