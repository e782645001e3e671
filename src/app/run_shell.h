#pragma once

namespace orlune::app {

// The whole process: context, facilities (single instance first), windows, event loop.
// Returns the exit status.
int run_shell(int argc, char **argv);

} // namespace orlune::app
