#pragma once

#include <functional>

// Runs an event handler of the program's own code and hands whatever it raises to the
// application's error report, so that nothing is thrown through the toolkit.
using TEventGuard = std::function<void(const std::function<void()>& handler)>;
