/*
 * Runs the Go to Line dialog as a loop over the prompter: each answer is parsed against the cog's
 * line count, a valid one moves the caret and returns, and an invalid one is warned about and
 * becomes the next proposal.
 */
#include "windows/GoToLine.h"

#include "core/LineNumber.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"

void goToLine(Prompter& prompter, CogDocument* document, QWidget* parent)
{
    if (!document)
        return;
    CogTextEdit& box = document->text();
    const int lineCount = box.lineCount();
    QString proposal = QString::number(box.caretLine() + 1);
    for (;;) {
        const auto typed = prompter.inputText(parent, Texts::goToLinePrompt(lineCount), Texts::GoToLineTitle, proposal);
        if (!typed)
            return;
        const LineNumber chosen = LineNumber::parse(*typed, lineCount);
        if (chosen.problem == LineNumber::Problem::None) {
            box.goToLine(chosen.line - 1);
            box.setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString why = chosen.problem == LineNumber::Problem::NotANumber ? Texts::notALineNumber(*typed, lineCount)
                                                                              : Texts::noSuchLine(*typed, lineCount);
        prompter.ask(parent, why, Texts::GoToLineTitle, Prompter::Buttons::Ok, Prompter::Icon::Warning);
        proposal = *typed;
    }
}
