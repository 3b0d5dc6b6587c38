// The two hooks a popup template carries for the popup holder, and an entry of the holder's lists.
#pragma once

#include "core/pool/ObjectPool.h"

#include <string>

namespace game {

class ITemplateAssign {
public:
    virtual ~ITemplateAssign() = default;
    virtual void AssignTemplate(const ObjectTemplate& templateObject) = 0;
};

class ISelfInstantiate {
public:
    virtual ~ISelfInstantiate() = default;
    virtual void SelfInstantiate() = 0;
};

// One template of the holder's `popups` or `preloadPopups`. Templates are builders known by name, so the
// hooks that the template's root component would carry are given beside the name: a popup class supplies
// them (`BasePopup<T>::TemplateOf`), and an entry without them is skipped.
struct PopupTemplate {
    ObjectTemplate prefab;
    ITemplateAssign* templateAssign = nullptr;
    ISelfInstantiate* selfInstantiate = nullptr;
};

} // namespace game
