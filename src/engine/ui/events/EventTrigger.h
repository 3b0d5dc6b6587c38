// Binds callbacks to interface events of its object at run time (enter, exit, down, up, click, drags...).
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/UiEvent.h"

#include <functional>
#include <vector>

namespace engine {

// It takes only the events it has listeners for: an object with just a pointer-down binding inside a
// scroll view still lets drags scroll the view.
class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IDropHandler,
                           public ISelectHandler,
                           public IDeselectHandler {
public:
    using Listener = std::function<void(PointerEventData&)>;

    // Select and deselect listeners get an empty event record.
    UiEvent<PointerEventData&>::Token AddListener(EventTriggerType type, Listener listener,
                                                  std::weak_ptr<const void> lifetime = {});
    void RemoveListener(EventTriggerType type, UiEvent<PointerEventData&>::Token token);
    void RemoveAllListeners(EventTriggerType type);

    bool HandlesEvent(EventTriggerType type) const override;

    void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Raise(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Raise(EventTriggerType::Drop, e); }
    void OnSelect() override;
    void OnDeselect() override;

private:
    UiEvent<PointerEventData&>* Find(EventTriggerType type);
    const UiEvent<PointerEventData&>* Find(EventTriggerType type) const;
    void Raise(EventTriggerType type, PointerEventData& e);
    std::vector<std::pair<EventTriggerType, UiEvent<PointerEventData&>>> entries_;
};

} // namespace engine
