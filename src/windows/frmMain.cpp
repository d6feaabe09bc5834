/*
 * Runs the Classic window: one CogTextEdit as the central widget and one CogDocument that every
 * file command acts on. Opening or starting a new cog reuses that document once FileCommands
 * agrees it may be replaced. Any further cogs arriving by command line or drop are started in new
 * processes of the program instead. Line_Check rebuilds the caption after edits, saved-state
 * changes and caret moves, using the Classic trim preference. On close, placement and stored state
 * are written before the discard question, and recovery lets go of the cog only if the close goes
 * ahead.
 */
#include "windows/frmMain.h"

#include "core/Caption.h"
#include "core/CogFile.h"
#include "core/CommandLine.h"
#include "core/EditorSettings.h"
#include "core/Preferences.h"
#include "core/Texts.h"
#include "editor/CogAssist.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "editor/CogTextEdit.h"
#include "services/ProcessLauncher.h"
#include "services/Prompter.h"
#include "services/Status.h"
#include "services/WindowPlacement.h"
#include "toolwindows/frmClassicFind.h"
#include "windows/Forms.h"
#include "windows/ProgramServices.h"

#include <QCloseEvent>

namespace {

const QString Section = QStringLiteral("frmMain");

}

// document_ is built on *txtMain; this needs txtMain to be declared before document_ in the class,
// so that it is initialised first.
frmMain::frmMain(ProgramServices& program)
    : MainWindow(program)
    , txtMain(new CogTextEdit(this))
    , document_(new CogDocument(*txtMain, this))
{
    setObjectName(Section);
    setWindowTitle(Texts::UntitledClassic);
    // Registers this window as the program's Classic window.
    program.mainWindows().setClassic(*this);
    setCentralWidget(txtMain);
    resize(640, 480);
    installMenus(*this);

    connect(document_, &CogDocument::changed, this, &frmMain::textChanged);
    connect(document_, &CogDocument::savedStateChanged, this, &frmMain::Line_Check);
    connect(txtMain, &QsciScintilla::cursorPositionChanged, this, &frmMain::Line_Check);
    connect(txtMain, &CogTextEdit::popupRequested, this, &frmMain::popupCogMenu);
    connect(txtMain, &CogTextEdit::filesDropped, this, &frmMain::startNewInstances);
    followZoom(*txtMain);
    const EditorSettings settings = EditorSettings::read(program.preferences());
    new CogAssist(*txtMain, settings);
    document_->setChecking(settings.liveCheck, settings.checkGame);
    program.recovery().watch(*document_);

    WindowPlacement::load(*this, Section, program.settings());
    LoadStuff();
    UpdateRecent();
    // OpenFile takes its argument by reference and rewrites it unquoted, so the first command is
    // copied before the call.
    const QStringList commands = program.GetCommands();
    if (!commands.isEmpty()) {
        QString command = commands.first();
        OpenFile(command);
        // One cog to a Classic window: the others each get an instance of their own.
        startNewInstances(commands.mid(1));
    } else if (program.preferences().get(Pref::ClassicStartup) == Preferences::Startup::NewCog)
        mnuFileNew_Click();
    // Runs on every path, including when nothing was opened, so the caption always reflects the
    // document's current state.
    Line_Check();
}

void frmMain::Line_Check()
{
    const QString file = document_->LocalFile();
    // A cog with no file is shown under the untitled Classic name. Unlike frmCog, the name is
    // shortened by the ClassicTrim preference on every call.
    const QString name = file.isEmpty() ? Texts::UntitledClassic : file;
    const int cutoff = program().preferences().get(Pref::ClassicTrim);
    setWindowTitle(Caption::compose(Caption::shortened(name, cutoff), document_->Modified(), txtMain->caretLine() + 1));
}

void frmMain::textChanged()
{
    Line_Check();
    // The status bar is cleared on a keypress only while that option is checked.
    if (clearOnKeypressChecked())
        setStatusText(QString());
}

void frmMain::OpenFile(QString& file)
{
    // No window is created here: the target is always document_, and the second callback given to
    // openInto empties it rather than closing anything.
    file = CommandLine::unquoted(file);
    files().openInto(
        file, [this]() -> CogDocument& { return *document_; }, [](CogDocument& cog) { cog.clear(); });
}

CogDocument* frmMain::openRecovered(const RecoveryRecord& record)
{
    // Clears the saved state and the disk record first, so that a recovered cog without a path
    // ends up with no file. With a path, the file is re-attached, marked as the original and
    // remembered as found on disk.
    document_->SetNeverSaved();
    document_->disk().forget();
    if (!record.path.isEmpty()) {
        document_->SetLocalFile(record.path);
        document_->SetOriginal();
        document_->disk().rememberAsFound(record.path);
    }
    diskWatch().watch(*document_);
    // The text is loaded only after the file details are set and the disk watch is in place.
    document_->load(record.text());
    Line_Check();
    return document_;
}

bool frmMain::mayReplaceCog()
{
    return files().mayDiscard(*document_, FileCommands::SaveMoment::Replacing);
}

void frmMain::mnuFileNew_Click()
{
    if (!mayReplaceCog())
        return;
    // If the preset cannot be read, the error is shown and the document keeps its old text, even
    // though replacing it was already allowed.
    if (program().preferences().get(Pref::ClassicNewFile) == Preferences::NewFile::Preset) {
        const auto preset = CogFile::read(program().preferences().get(Pref::Preset));
        if (!preset) {
            program().status().ShowError(Texts::ErrLoadingPresetClassic);
            return;
        }
        document_->load(*preset);
    } else {
        document_->clear();
    }
    // Whether preset or empty, the new cog has no file and has never been saved.
    document_->SetNeverSaved();
    document_->disk().forget();
    diskWatch().watch(*document_);
    program().status().ShowStatus(Texts::NewCog);
    Line_Check();
}

void frmMain::mnuFileOpen_Click()
{
    FlatOpenFile();
}

bool frmMain::Save()
{
    return files().saveCog(*document_);
}

void frmMain::mnuFileSave_Click()
{
    Save();
}

void frmMain::mnuFileSaveAs_Click()
{
    files().saveCogAs(*document_);
}

void frmMain::mnuFileRevert_Click()
{
    files().revertCog(*document_);
}

void frmMain::mnuFileNewInstance_Click()
{
    // Starts the program again with no arguments; a failure to start only shows an error.
    if (!program().launcher().start(ProgramServices::ownExecutable(), {}, QString()))
        program().status().ShowError(Texts::ErrLoadingNewInstance);
}

void frmMain::mnuFileExit_Click()
{
    close();
}

void frmMain::startNewInstances(const QStringList& paths)
{
    // Stops at the first path that fails to start, with a single error message; the remaining
    // paths are not started.
    for (const QString& path : paths) {
        if (!program().launcher().start(ProgramServices::ownExecutable(), {path}, QString())) {
            program().status().ShowError(Texts::ErrLoadingNewInstance);
            return;
        }
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Placement and stored state are written before the discard question, so they are saved even
    // if the close is then cancelled.
    WindowPlacement::save(*this, Section, program().settings());
    SaveStuff();
    if (!files().mayDiscard(*document_, FileCommands::SaveMoment::Closing)) {
        event->ignore();
        return;
    }
    // Other windows close only once this close is certain.
    closeOtherWindows();
    program().recovery().discard(*document_);
    event->accept();
}

void frmMain::storeOnTop(bool on)
{
    program().preferences().set(Pref::ClassicTop, on);
}

FindWindow* frmMain::findWindow()
{
    return toolWindows().find<frmClassicFind>(this, *this, program().finder());
}

void frmMain::saveBeforeGame()
{
    // Saves only when the ClassicJKSave preference says Save; the result of Save is not checked.
    if (program().preferences().get(Pref::ClassicJKSave) == Preferences::ClassicJKSave::Save)
        Save();
}
