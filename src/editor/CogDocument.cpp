/*
 * Keeps the state of one open cog around its text box: where its file is, whether a saved version
 * exists, whether the text changed, and the findings of the last check placed at box positions.
 * The box's signals drive the findings. aboutToEdit drops those on the lines an edit touches,
 * aboutToReplace shifts the rest and widens the edited span, and edited marks the text modified,
 * restarts the live check and reports findingsEdited. When LiveCheck reports, placeFindings turns
 * checker offsets into box positions and hands them to CogAssist for underlining. load and
 * replaceWith put text in through Scintilla messages.
 */
#include "editor/CogDocument.h"

#include "editor/CogAssist.h"
#include "editor/CogTextEdit.h"

#include <algorithm>

CogDocument::CogDocument(CogTextEdit& text, QObject* parent)
    : QObject(parent)
    , text_(text)
    , liveCheck_([this] { return text_.plainText(); })
{
    connect(&text_, &CogTextEdit::aboutToEdit, this, &CogDocument::dropFindingsOnLines);
    connect(&text_, &CogTextEdit::aboutToReplace, this, &CogDocument::moveFindings);
    connect(&text_, &CogTextEdit::edited, this, [this] {
        modified_ = true;
        liveCheck_.textChanged();
        const int lines = text_.lineCount();
        // With no findings yet there is nothing to report. edits_ counts the aboutToReplace calls
        // since the last edited, so more than one edit, or a changed line count, means lines after
        // the span may have moved.
        if (checkState_ != CheckState::NotChecked) {
            checkState_ = CheckState::Edited;
            // Of several edits at once, only the first position is sure.
            emit findingsEdited(editedFrom_, editedTo_, edits_ != 1 || lines != lineCount_);
        }
        // Kept for the next edited to compare against; edits_ returns to 0 so the next
        // moveFindings starts a fresh span.
        lineCount_ = lines;
        edits_ = 0;
        emit changed();
    });
    connect(&liveCheck_, &LiveCheck::checked, this, &CogDocument::placeFindings);
    // Queues the first check of the box's text as the document is made.
    liveCheck_.textChanged();
}

void CogDocument::SetOriginal()
{
    hasOriginal_ = true;
    modified_ = false;
    emit savedStateChanged();
}

void CogDocument::markUnmodified()
{
    modified_ = false;
    emit savedStateChanged();
}

void CogDocument::markModified()
{
    modified_ = true;
    emit savedStateChanged();
}

void CogDocument::SetNeverSaved()
{
    // The never-saved state has no file name, unlike SetOriginal, which keeps whatever
    // SetLocalFile set.
    localFile_.clear();
    hasOriginal_ = false;
    modified_ = false;
    emit savedStateChanged();
}

QVector<coglang::Finding> CogDocument::checkNow()
{
    return liveCheck_.checkNow();
}

void CogDocument::setChecking(bool live, coglang::GameChoice game)
{
    liveCheck_.setGame(game);
    liveCheck_.setLive(live);
}

int CogDocument::lineOf(const PlacedFinding& finding) const
{
    // lineAt counts from zero; the list shows one-based lines.
    return text_.lineAt(finding.start) + 1;
}

int CogDocument::columnOf(const PlacedFinding& finding) const
{
    return text_.columnAt(finding.start) + 1;
}

// Each finding adds two bounds, and the second value carries its index times two, plus one for its
// end. Findings at offset 10 length 3 and offset 5 length 0 give (10,0),(13,1),(5,2),(5,3), which
// sort to (5,2),(5,3),(10,0),(13,1). Dividing by two finds the finding, and the remainder picks
// start or end. Negative offsets and lengths count as 0.
void CogDocument::placeFindings(const QVector<coglang::Finding>& findings)
{
    // The box finds the positions of ascending offsets in one pass: each finding's start and end.
    QVector<std::pair<qsizetype, int>> bounds; // offset, 2 * finding (+ 1 for its end)
    bounds.reserve(findings.size() * 2);
    for (int i = 0; i < findings.size(); ++i) {
        const coglang::Finding& finding = findings.at(i);
        bounds.append({qMax(0, finding.offset), 2 * i});
        bounds.append({qMax(0, finding.offset) + qMax(0, finding.length), 2 * i + 1});
    }
    std::sort(bounds.begin(), bounds.end());
    QVector<qsizetype> offsets;
    offsets.reserve(bounds.size());
    for (const auto& bound : bounds)
        offsets.append(bound.first);
    const QVector<int> positions = text_.boxPositions(offsets);
    // The new findings replace every earlier one, including those moved by edits.
    findings_ = QVector<PlacedFinding>(findings.size());
    for (int k = 0; k < bounds.size(); ++k) {
        PlacedFinding& placed = findings_[bounds.at(k).second / 2];
        (bounds.at(k).second % 2 == 0 ? placed.start : placed.end) = positions.at(k);
    }
    for (int i = 0; i < findings.size(); ++i)
        findings_[i].finding = findings.at(i);
    checkState_ = CheckState::Current;
    lineCount_ = text_.lineCount();
    // Only a box with an assist shows underlines; the findings are kept either way.
    if (CogAssist* assist = CogAssist::of(text_))
        assist->underline(findings_);
    emit checked();
}

void CogDocument::forgetFindings()
{
    findings_.clear();
    checkState_ = CheckState::NotChecked;
    if (CogAssist* assist = CogAssist::of(text_))
        assist->underline({});
    emit checked();
}

void CogDocument::dropFindingsOnLines(int from, int to)
{
    if (findings_.isEmpty())
        return;
    // The edit's range widens to whole lines, from the start of the first line to the end of the
    // last.
    const long first = text_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(from));
    const long last = text_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(to));
    const int linesStart = int(text_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first));
    const int linesEnd = int(text_.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, last));
    // An empty finding counts as one character wide, so one sitting at the very end of the last
    // line (start 35, lines ending at 35) still goes.
    findings_.removeIf([linesStart, linesEnd](const PlacedFinding& placed) {
        return placed.start <= linesEnd && qMax(placed.end, placed.start + 1) > linesStart;
    });
}

// The first edit since the last edited sets the span, and later ones only widen it.
void CogDocument::moveFindings(int position, int removed, int inserted)
{
    editedFrom_ = edits_ == 0 ? position : qMin(editedFrom_, position);
    editedTo_ = edits_ == 0 ? position + inserted : qMax(editedTo_, position + inserted);
    ++edits_;
    // Places at or after the end of the removed text move by the difference; places inside it
    // stay. With position 10, removed 2 and inserted 5 the shift is 3: a start of 12 becomes 15,
    // and a start of 11 stays.
    const int shift = inserted - removed;
    for (PlacedFinding& placed : findings_) {
        if (placed.start >= position + removed)
            placed.start += shift;
        if (placed.end >= position + removed)
            placed.end += shift;
    }
}

void CogDocument::load(const BoxText& content, const std::function<void(int percent)>& progress)
{
    // What goes in at a time when progress is told: a few tenths of a second of the box's work.
    constexpr qsizetype PartBytes = 8 * 1024 * 1024;
    const QByteArray& bytes = content.utf8;
    // A loaded text is no step to undo: the box need not keep a copy of it.
    text_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    text_.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    text_.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, long(bytes.size() + 1));
    // Without progress the whole text goes in as one part. The step is at least 1 so the loop
    // never stalls; an empty text runs no pass and no division by its size.
    const qsizetype part = progress ? PartBytes : qMax<qsizetype>(1, bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += part) {
        const qsizetype length = qMin(part, bytes.size() - at);
        text_.SendScintilla(
            QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(length), bytes.constData() + at);
        if (progress)
            progress(int((at + length) * 100 / bytes.size()));
    }
    text_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
    // Clearing the buffer keeps undo from taking back the loaded text or the clearing before it.
    text_.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    text_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
    text_.reportEdits();
    useLineBreak(content.newLines);
    // Another cog in the same box: what was found in the one before says nothing of it.
    forgetFindings();
    // With the old findings gone, this queues a check of the new text.
    liveCheck_.textChanged();
}

void CogDocument::replaceWith(const BoxText& content)
{
    const QByteArray& bytes = content.utf8;
    // beginChange and endChange wrap the replacement so it undoes as one step.
    text_.beginChange();
    text_.keepCaretLineInUndo();
    text_.SendScintilla(QsciScintillaBase::SCI_TARGETWHOLEDOCUMENT);
    text_.SendScintilla(
        QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    // The caret goes to the end of the new text, where the replaced target now ends.
    text_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, text_.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND));
    text_.endChange();
    useLineBreak(content.newLines);
}

void CogDocument::clear()
{
    // An empty BoxText with no progress callback: the box ends empty and the findings are
    // forgotten.
    load(BoxText{});
}

void CogDocument::useLineBreak(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::CrLf: text_.setEolMode(QsciScintilla::EolWindows); return;
    case LineBreak::Lf: text_.setEolMode(QsciScintilla::EolUnix); return;
    case LineBreak::Cr: text_.setEolMode(QsciScintilla::EolMac); return;
    }
}

LineBreak CogDocument::lineBreak() const
{
    switch (text_.eolMode()) {
    case QsciScintilla::EolUnix: return LineBreak::Lf;
    case QsciScintilla::EolMac: return LineBreak::Cr;
    case QsciScintilla::EolWindows: break;
    }
    // EolWindows, and any mode not named above, count as CrLf.
    return LineBreak::CrLf;
}

bool CogDocument::isEmpty() const
{
    return text_.length() == 0;
}

QString CogDocument::plainText() const
{
    return text_.plainText();
}

EncodedCog CogDocument::encoded() const
{
    return fileBytesOf(text_.boxText());
}
