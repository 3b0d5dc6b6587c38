// The device's network reachability switch.
#include "engine/net/Network.h"

#include <atomic>

namespace engine {

namespace {
// Holds one process-wide reachability value in a function-local atomic, created on first use as
// local-area network, which every accessor here and the scoped guard go through without a lock.
std::atomic<NetworkReachability>& Current() {
    static std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
    return reachability;
}
} // namespace

NetworkReachability Network::Reachability() {
    return Current().load();
}

void Network::SetReachability(NetworkReachability reachability) {
    Current().store(reachability);
}

void Network::SetReachable(bool reachable) {
    SetReachability(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                              : NetworkReachability::NotReachable);
}

ScopedNetworkReachability::ScopedNetworkReachability(NetworkReachability reachability)
    : previous_(Network::Reachability()) {
    // The initializer list has already read the old value, so this store cannot overwrite it
    // first. Nested guards must end in reverse order to bring back the outermost value.
    Network::SetReachability(reachability);
}

ScopedNetworkReachability::~ScopedNetworkReachability() {
    Network::SetReachability(previous_);
}

} // namespace engine
