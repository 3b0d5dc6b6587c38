// The device-facts sample.
#include "gameservices/samples/scenes/Test.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/io/DeviceInfo.h"

namespace Vorn::Samples {

// Takes one snapshot of the device facts as the scene starts and writes each as its own info line,
// with no state kept afterwards.
void Test::Start() {
    const engine::DeviceInfo::Facts facts = engine::DeviceInfo::Current();
    using engine::DotNetFormat;
    engine::Log::Info("deviceName: " + facts.deviceName);
    engine::Log::Info("deviceModel: " + facts.deviceModel);
    // Facts that are not strings go through the formatter, since they cannot simply be joined to
    // the label with a plus.
    engine::Log::Info(DotNetFormat::Format("deviceType: {0}", facts.deviceType));
    // The identifier comes from its own call, not from the snapshot.
    engine::Log::Info("deviceUniqueIdentifier: " + engine::DeviceInfo::DeviceId());
    engine::Log::Info("operatingSystem: " + facts.operatingSystem);
    engine::Log::Info(DotNetFormat::Format("operatingSystemFamily: {0}", facts.operatingSystemFamily));
    engine::Log::Info("processorType: " + facts.processorType);
    engine::Log::Info(DotNetFormat::Format("processorCount: {0}", facts.processorCount));
    engine::Log::Info(DotNetFormat::Format("systemMemorySize: {0}", facts.systemMemoryMB));
}

} // namespace Vorn::Samples
