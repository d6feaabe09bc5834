/*
 * Hosts one cog in an MDI sub-window: a CogTextEdit as the only child, and a CogDocument built on
 * it that keeps the text's file and saved state. Edits, saved-state changes and caret moves all
 * reach Line_Check, which rebuilds the caption from the display name, the modified flag and the
 * caret line; edits are also passed on to the frame as textEdited. Saving, reverting and the
 * question before discarding on close go to the shared FileCommands. Recovery starts watching the
 * cog on creation and discards it only once a close is allowed.
 */
#include "windows/frmCog.h"

#include "core/Caption.h"
#include "core/EditorSettings.h"
#include "core/Preferences.h"
#include "core/StoredNumber.h"
#include "editor/CogAssist.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "editor/CogTextEdit.h"
#include "editor/Colours.h"
#include "windows/FileCommands.h"
#include "windows/ProgramServices.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

// document_ is built on *txtMain; this works because txtMain is declared before document_ in the
// class and so is initialised first. Reordering those members would hand the document an editor
// not yet constructed.
frmCog::frmCog(ProgramServices& program, FileCommands& files, const QString& displayName)
    : txtMain(new CogTextEdit(this))
    , program_(program)
    , files_(files)
    , document_(new CogDocument(*txtMain, this))
    , displayName_(displayName)
{
    setObjectName(QStringLiteral("frmCog"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtMain);
    // Focus given to the window passes to the text box.
    setFocusProxy(txtMain);

    connect(document_, &CogDocument::changed, this, &frmCog::textChanged);
    connect(document_, &CogDocument::savedStateChanged, this, &frmCog::Line_Check);
    connect(txtMain, &QsciScintilla::cursorPositionChanged, this, &frmCog::Line_Check);
    connect(txtMain, &CogTextEdit::filesDropped, this, &frmCog::filesDropped);
    const EditorSettings settings = EditorSettings::read(program.preferences());
    new CogAssist(*txtMain, settings);
    document_->setChecking(settings.liveCheck, settings.checkGame);
    // From here on, recovery follows this cog until closeEvent discards it.
    program.recovery().watch(*document_);

    TrimTag();
    applyStoredAppearance();
}

QMdiSubWindow* frmCog::subWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

int frmCog::cutoff() const
{
    return program_.preferences().get(Pref::Trim);
}

void frmCog::applyStoredAppearance()
{
    const Preferences& preferences = program_.preferences();
    // Each group applies only when its switch preference is on; the two colour groups also need a
    // stored colour, and an empty one is skipped.
    if (preferences.get(Pref::FontS)) {
        SetFont(preferences.get(Pref::Font), StoredNumber::whole(preferences.get(Pref::FontSize)),
            preferences.get(Pref::FontBold), preferences.get(Pref::FontItalics));
    }
    if (preferences.get(Pref::ColorS)) {
        if (const auto colour = preferences.get(Pref::CogColor))
            SetColor(colour->stored());
    }
    if (preferences.get(Pref::FontColorS)) {
        if (const auto colour = preferences.get(Pref::FontColor))
            SetFontColor(colour->stored());
    }
}

void frmCog::SetLocalFile(const QString& file)
{
    document_->SetLocalFile(file);
}

void frmCog::SetOriginal()
{
    document_->SetOriginal();
}

void frmCog::SetModified()
{
    document_->markUnmodified();
}

void frmCog::TrimTag()
{
    // Only a file path longer than the Trim preference replaces displayName_; otherwise it keeps
    // what it had, such as the name given at construction. For example, with a cutoff of 30, a
    // 45-character path becomes Caption::shortened(path, 30).
    const QString file = document_->LocalFile();
    const int length = cutoff();
    if (file.size() > length)
        displayName_ = Caption::shortened(file, length);
}

void frmCog::Line_Check()
{
    TrimTag();
    setWindowTitle(Caption::compose(displayName_, document_->Modified(), txtMain->caretLine() + 1));
}

void frmCog::textChanged()
{
    Line_Check();
    emit textEdited();
}

void frmCog::Revert()
{
    files_.revertCog(*document_);
}

bool frmCog::ExternalSaveAs()
{
    return files_.saveCogAs(*document_);
}

bool frmCog::ExternalSave()
{
    return files_.saveCog(*document_);
}

void frmCog::SetColor(unsigned colour)
{
    // A stored value of 0 leaves the background as it is.
    if (colour == 0)
        return;
    QPalette palette = txtMain->palette();
    palette.setColor(QPalette::Base, Colours::fromStored(colour));
    txtMain->setPalette(palette);
}

void frmCog::SetFont(const QString& font, int size, bool bold, bool italics)
{
    // A font name of a single space leaves the font untouched. A size of 0 or less keeps the
    // current point size, while family, bold and italic still change.
    if (font == QLatin1String(" "))
        return;
    QFont chosen = txtMain->font();
    chosen.setFamily(font);
    if (size > 0)
        chosen.setPointSize(size);
    chosen.setBold(bold);
    chosen.setItalic(italics);
    txtMain->setFont(chosen);
}

void frmCog::SetFontColor(unsigned colour)
{
    QPalette palette = txtMain->palette();
    palette.setColor(QPalette::Text, Colours::fromStored(colour));
    txtMain->setPalette(palette);
}

void frmCog::closeEvent(QCloseEvent* event)
{
    // If FileCommands refuses, the window stays open: no closing signal is sent and recovery keeps
    // the cog.
    if (!files_.mayDiscard(*document_, FileCommands::SaveMoment::Closing)) {
        event->ignore();
        return;
    }
    // Sent while the sub-window is still listed by the frame, which is why the frame's handler
    // counts one window less.
    emit closing();
    program_.recovery().discard(*document_);
    event->accept();
}

void frmCog::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted; without this, dropEvent would never be called.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frmCog::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // URLs that are not local files are dropped silently. The signal is sent only when at least
    // one local path remains.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    if (!paths.isEmpty())
        emit filesDropped(paths);
}
