/*
 * Hands over to the shell and returns its exit code.
 */
#include "app/run_shell.h"

int main(int argc, char **argv) { return orlune::app::run_shell(argc, argv); }
