#pragma once

class MainWindow;

// Hands the window's cog to Parsec.
void launchParsec(MainWindow& window);
