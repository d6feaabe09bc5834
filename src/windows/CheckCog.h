#pragma once

class CogDocument;
class ProgramServices;
class TargetWindow;

// Check Cog: checks the window's cog as the engine will read it, lists the findings in the
// "Cog Check" window, underlines them in the text and reports their number.
void checkCog(ProgramServices& program, TargetWindow& window);
