#pragma once

#include <functional>

class ProgramServices;

// Starts the game (or the program the user put in its place) with no arguments and without
// waiting, after the saves the settings ask for (which the window makes).
void launchJK(ProgramServices& program, const std::function<void()>& saveFirst);
