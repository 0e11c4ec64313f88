#pragma once

// What every test program does before its tests: settings of its own in a
// temporary folder, standard paths in test mode, cheap password hashing.
// Runs the tests and answers the exit code.
int RunTestProgram(int argc, char** argv);
