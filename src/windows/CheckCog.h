#pragma once

class ProgramServices;
class ToolHost;

// Check Cog: checks the window's cog as the engine will read it, keeps the findings as the cog's
// last check, lists them in the "Cog Check" window, underlines them in the text and reports their
// number.
void checkCog(ProgramServices& program, ToolHost& window);
