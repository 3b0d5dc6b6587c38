// The device's network reachability: a switch of the engine that tests and the platform flip.
#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// While it reads NotReachable, both HTTP clients answer "not reachable" without sending anything.
// Thread-safe: background senders read it too.
class Network {
public:
    static NetworkReachability Reachability();
    static bool IsReachable() { return Reachability() != NetworkReachability::NotReachable; }
    static void SetReachability(NetworkReachability reachability);
    // Reachable means a local-area network, the common case of the desktop and of tests.
    static void SetReachable(bool reachable);
};

// Restores the reachability it found when it goes out of scope (tests flip it).
class ScopedNetworkReachability {
public:
    explicit ScopedNetworkReachability(NetworkReachability reachability);
    ~ScopedNetworkReachability();
    ScopedNetworkReachability(const ScopedNetworkReachability&) = delete;
    ScopedNetworkReachability& operator=(const ScopedNetworkReachability&) = delete;

private:
    NetworkReachability previous_;
};

} // namespace engine
