#pragma once

class MainWindow;

// Starts the game, after the saves the settings ask for.
void launchJK(MainWindow& window);
