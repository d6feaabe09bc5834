#pragma once

class MainWindow;

// Verify: shows the syntax line of the verb selected in the window's cog as a status message.
void verifySelection(MainWindow& window);
