// The notification sample.
#include "gameservices/samples/scenes/SendNotificationController.h"

#include "gameservices/samples/scenes/TestAndroidNotification.h"

namespace Vorn::Samples {

// Asks for the permission, registers the channel and schedules the notification, in that order and
// without waiting for the user's answer. The notification names the channel, so the channel comes
// first; the id comes back as "1" for the label.
void SendNotificationController::SendWithAndroid() {
    StartCoroutine(TestAndroidNotification::RequestPermission());
    TestAndroidNotification::RegisterChannel(channelId);
    // Weak, so that a callback without a live component writes nothing.
    engine::WeakRef<SendNotificationController> self(this);
    TestAndroidNotification::SendNotification(1, "Test notification", channelId,
                                              [self](const std::string& id) {
                                                  if (SendNotificationController* sample = self.Get())
                                                      if (engine::Text* text = sample->txtId.Get())
                                                          text->text = id;
                                              });
}

} // namespace Vorn::Samples
