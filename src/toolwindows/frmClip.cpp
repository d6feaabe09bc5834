/*
 * Each Clippy is a separate tool QMainWindow around a TextBox, deleted when it closes. Every
 * Clippy loads and saves its placement under the one section frmClip. Send to Cog inserts the
 * pad's text at the target cog's selection start, selects what it inserted and closes the pad.
 */
#include "toolwindows/frmClip.h"

#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "editor/TextBox.h"
#include "services/WindowPlacement.h"
#include "toolwindows/ToolHosts.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>

namespace {

const QString Section = QStringLiteral("frmClip");

}

frmClip::frmClip(const ToolContext& context, QWidget* owner)
    : QMainWindow(owner, Qt::Tool)
    , Clip(new TextBox(this))
    , mnuSend(new QAction(QStringLiteral("Send to Cog"), this))
    , context_(context)
{
    setObjectName(Section);
    // Closing frees the window, so the close() after sending ends this pad.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Clippy"));
    Clip->setObjectName(QStringLiteral("Clip"));
    // No wrapping, Unix line ends and UTF-8, so what is typed matches the cog's own text.
    Clip->setWrapMode(QsciScintilla::WrapNone);
    Clip->setEolMode(QsciScintilla::EolUnix);
    Clip->setUtf8(true);
    Clip->setFont(CogTextEdit::designFont());
    setCentralWidget(Clip);
    mnuSend->setObjectName(QStringLiteral("mnuSend"));
    menuBar()->addAction(mnuSend);
    connect(mnuSend, &QAction::triggered, this, &frmClip::mnuSend_Click);
    resize(360, 200);
    WindowPlacement::load(*this, Section, context_.settings);
}

QString frmClip::text() const
{
    // CRLF is turned into \n before any lone CR is. Example: "a\r\nb\rc" becomes "a\nb\nc". The
    // other order would make each CRLF two line breaks.
    QString text = Clip->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void frmClip::setText(const QString& text)
{
    Clip->setText(text);
}

void frmClip::mnuSend_Click()
{
    // With no cog to serve, the pad stays open and unchanged.
    CogDocument* target = context_.hosts.targetCog();
    if (!target)
        return;
    CogTextEdit& box = target->text();
    const int start = box.selectionStart();
    const QString clip = text();
    // Collapsing the selection to its start means the selected text is kept, and the pad's text
    // goes in before it. It is then selected, from start for the length of the inserted text.
    box.select(start, 0);
    box.replaceSelection(clip);
    box.select(start, int(clip.size()));
    box.setFocus();
    close();
}

void frmClip::closeEvent(QCloseEvent* event)
{
    // Saved before the window goes, so the next Clippy opens where this one was.
    WindowPlacement::save(*this, Section, context_.settings);
    event->accept();
}
