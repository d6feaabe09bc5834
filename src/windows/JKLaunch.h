#pragma once

class MainWindow;

// Starts the game (or the program the user put in its place) with no arguments and without
// waiting, after the saves the settings ask for.
void launchJK(MainWindow& window);
