#pragma once

class CogDocument;
class Prompter;
class QWidget;

// Go to Line: asks for a line number, naming the cog's lines in the prompt, and puts the caret at
// the start of that line, scrolled into view. A text that names no line is explained and offered
// again as typed; Cancel leaves the cog as it was.
void goToLine(Prompter& prompter, CogDocument* document, QWidget* parent);
