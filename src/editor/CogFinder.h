#pragma once

#include "core/Search.h"

class CogTextEdit;
class Prompter;
class QWidget;
class Status;

// Find in a cog's text box, the same for the Find / Replace window and for Find Next and Find
// Previous: the occurrence found is selected (and so scrolled into view) and the status bar names
// it, saying when the search went on at the other end of the cog; a cog without any occurrence gets
// the not-found message box and is left as it was. The last search is kept for the commands to
// repeat.
class CogFinder {
public:
    CogFinder(Status& status, Prompter& prompter)
        : status_(status)
        , prompter_(prompter)
    {
    }

    // Searches plainText (the box's text with '\n' line breaks) from `from`; returns the start of the
    // occurrence now selected, or -1. Messages about it belong to messageParent.
    qsizetype find(CogTextEdit& box, QStringView plainText, const Search::Query& query, qsizetype from,
        Search::Direction direction, QWidget* messageParent);
    // Find Next (forward, from the end of the selection) or Find Previous (backward, from its start)
    // with the last search; false when nothing was searched yet.
    bool repeat(CogTextEdit& box, Search::Direction direction, QWidget* messageParent);

    const Search::Query& lastQuery() const { return last_; }

private:
    Status& status_;
    Prompter& prompter_;
    Search::Query last_;
};
