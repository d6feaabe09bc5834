#pragma once

#include "check/Finding.h"
#include "core/CallTip.h"
#include "core/EditorSettings.h"
#include "editor/CogTextEdit.h"
#include "editor/PlacedFinding.h"

#include <QObject>
#include <QVector>
#include <memory>

class CogHighlighter;

// The cog-aware aids of one cog text box: colouring, line numbers, call-tips while the caret is in
// a verb call, completion of verb and symbol names, and the underlining of Check Cog's findings.
class CogAssist : public QObject, public KeyAssist {
    Q_OBJECT
public:
    CogAssist(CogTextEdit& box, const EditorSettings& settings);
    ~CogAssist() override;

    // The assist of a box, if it has one.
    static CogAssist* of(CogTextEdit& box);

    void apply(const EditorSettings& settings);
    const EditorSettings& settings() const { return settings_; }
    bool highlighting() const { return highlighter_ != nullptr; }

    // The call-tip shown now, if any.
    std::optional<CallTip> callTip() const;
    bool completionShown() const;
    // The names in the completion list shown now, in its order.
    QStringList completionCandidates() const;

    // Underlines the findings until the next edit of their lines.
    void underline(const QVector<PlacedFinding>& findings);
    int underlinedFindings() const;
    // The box's indicator that underlines findings of a level.
    static int indicatorOf(coglang::Severity severity);
    // The message of the underlined finding at a text position, or an empty string.
    QString findingAt(int position) const;

    void afterKey(QKeyEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Underline {
        coglang::Severity severity;
        QString message;
        bool shown = true;
    };

    void updateCallTip();
    void showCallTip(const CallTip& tip, int anchor);
    void hideCallTip();
    void colourCallTips();
    void updateCompletion();
    void hideCompletion();
    // The findings of the lines a change is about to touch go with the change.
    void forgetFindingsOnLines(int from, int to);
    void forgetFindingsIn(int from, int to);
    // The finding underlined at a position of the box, or -1.
    int findingIndexAt(int boxPosition) const;
    // The first line of the code section, or -1 when there is none.
    int codeBlock() const;
    QString wordBeforeCaret() const;
    // A position reach bytes from another on the same line, no further than the line's ends.
    long nearCaret(long position, long reach, int line) const;
    QString textBetween(long from, long to) const;

    CogTextEdit& box_;
    EditorSettings settings_;
    std::unique_ptr<CogHighlighter> highlighter_;
    // The list the box shows, and the tip with the position of the box it is shown at.
    QStringList completions_;
    std::optional<CallTip> callTip_;
    int callTipAnchor_ = -1;
    QVector<Underline> findings_;
};
