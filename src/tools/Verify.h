#pragma once

class MainWindow;

// Verify: looks up the verb selected in the window's cog and shows its syntax line.
void verifySelection(MainWindow& window);
