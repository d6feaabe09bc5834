/*
 * Searches a cog's plain text with wrap-around, selects what it finds and names it in the status
 * bar, or shows a warning box when nothing is found.
 */
#include "editor/CogFinder.h"

#include "core/Texts.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "services/Status.h"

qsizetype CogFinder::find(CogTextEdit& box, QStringView plainText, const Search::Query& query, qsizetype from,
    Search::Direction direction, QWidget* messageParent)
{
    // An empty query returns -1 without changing the kept search or showing a message.
    if (query.isEmpty())
        return -1;
    // Kept even when nothing is found, so Find Next can try again.
    last_ = query;
    const Search::Found found = Search::findWrapping(plainText, query, from, direction);
    if (!found.found()) {
        prompter_.ask(messageParent, Texts::notFound(query.text), Texts::ProgramTitle, Prompter::Buttons::Ok,
            Prompter::Icon::Warning);
        return -1;
    }
    // The selection is as long as the query text, from the found start.
    box.select(int(found.start), int(query.text.size()));
    if (!found.wrapped)
        status_.ShowStatus(Texts::found(query.text));
    else if (direction == Search::Direction::Forward)
        status_.ShowStatus(Texts::foundWrappedToTop(query.text));
    else
        status_.ShowStatus(Texts::foundWrappedToEnd(query.text));
    return found.start;
}

bool CogFinder::repeat(CogTextEdit& box, Search::Direction direction, QWidget* messageParent)
{
    if (last_.isEmpty())
        return false;
    // Forward starts after the selection, so the occurrence already selected is not found again.
    const qsizetype from = direction == Search::Direction::Forward
        ? qsizetype(box.selectionStart()) + box.selectionLength()
        : qsizetype(box.selectionStart());
    find(box, box.plainText(), last_, from, direction, messageParent);
    return true;
}
