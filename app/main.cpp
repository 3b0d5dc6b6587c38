// The game's desktop program. Until the window exists it runs the headless boot and says so.
#include "content/Simulation.h"

#include <iostream>

int main() {
    std::cout << "Island: no window yet; running the headless boot for 10 simulated seconds.\n";
    game::SimulationOptions options;
    options.seconds = 10;
    game::Simulation simulation(options);
    const bool ok = simulation.Run();
    std::cout << simulation.summary().dump(2) << std::endl;
    if (!ok) std::cerr << "island: " << simulation.error() << "\n";
    return ok ? 0 : 1;
}
