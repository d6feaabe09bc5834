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
#include "windows/Forms.h"
#include "windows/ProgramServices.h"

#include <QCloseEvent>

namespace {

const QString Section = QStringLiteral("frmMain");

}

frmMain::frmMain(ProgramServices& program)
    : MainWindow(program, Style::Classic)
    , txtMain(new CogTextEdit(this))
    , document_(new CogDocument(*txtMain, this))
{
    setObjectName(Section);
    setWindowTitle(Texts::UntitledClassic);
    program.mainWindows().setClassic(*this);
    setCentralWidget(txtMain);
    resize(640, 480);
    installMenus(*this);

    connect(document_, &CogDocument::changed, this, &frmMain::textChanged);
    connect(txtMain, &QsciScintilla::cursorPositionChanged, this, &frmMain::Line_Check);
    connect(txtMain, &CogTextEdit::popupRequested, this, &frmMain::popupCogMenu);
    connect(txtMain, &CogTextEdit::filesDropped, this, &frmMain::startNewInstances);
    followZoom(*txtMain);
    new CogAssist(*txtMain, EditorSettings::read(program.preferences()));
    program.recovery().watch(*document_);

    WindowPlacement::load(*this, Section, program.settings());
    LoadStuff();
    UpdateRecent();
    const QStringList commands = program.GetCommands();
    if (!commands.isEmpty()) {
        QString command = commands.first();
        OpenFile(command);
        // One cog to a Classic window: the others each get an instance of their own.
        startNewInstances(commands.mid(1));
    } else if (program.preferences().get(Pref::ClassicStartup) == Preferences::Startup::NewCog)
        mnuFileNew_Click();
    Line_Check();
}

void frmMain::Line_Check()
{
    const QString file = document_->LocalFile();
    const QString name = file.isEmpty() ? Texts::UntitledClassic : file;
    const int cutoff = program().preferences().get(Pref::ClassicTrim);
    setWindowTitle(Caption::compose(Caption::shortened(name, cutoff), document_->Modified(), txtMain->caretLine() + 1));
}

void frmMain::textChanged()
{
    Line_Check();
    if (clearOnKeypressChecked())
        setStatusText(QString());
}

void frmMain::OpenFile(QString& file)
{
    file = CommandLine::unquoted(file);
    DiskCopy disk;
    const auto content = readCogToOpen(file, disk);
    if (!content)
        return;
    try {
        loadCog(*document_, *content, file);
    } catch (const std::bad_alloc&) {
        document_->clear();
        program().status().ShowError(Texts::errLoading(file));
        program().status().ShowStatus(Texts::outOfMemory(file));
        return;
    }
    program().status().ShowStatus(Texts::opened(file));
    document_->SetLocalFile(file);
    document_->SetOriginal();
    document_->disk() = disk;
    watchDisk(*document_);
    Line_Check();
}

CogDocument* frmMain::openRecovered(const RecoveryRecord& record)
{
    document_->SetNeverSaved();
    document_->disk().forget();
    if (!record.path.isEmpty()) {
        document_->SetLocalFile(record.path);
        document_->SetOriginal();
        document_->disk().rememberAsFound(record.path);
    }
    watchDisk(*document_);
    document_->load(record.text());
    Line_Check();
    return document_;
}

bool frmMain::mayReplaceCog()
{
    return mayDiscard(*document_, SaveMoment::Replacing);
}

void frmMain::mnuFileNew_Click()
{
    if (!mayReplaceCog())
        return;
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
    document_->SetNeverSaved();
    document_->disk().forget();
    watchDisk(*document_);
    program().status().ShowStatus(Texts::NewCog);
    Line_Check();
}

void frmMain::mnuFileOpen_Click()
{
    FlatOpenFile();
}

bool frmMain::Save()
{
    return saveCog(*document_);
}

void frmMain::mnuFileSave_Click()
{
    Save();
}

void frmMain::mnuFileSaveAs_Click()
{
    saveCogAs(*document_);
}

void frmMain::refreshCaption(CogDocument&)
{
    Line_Check();
}

void frmMain::markSavedAs(CogDocument& document, const QString& file)
{
    document.SetOriginal();
    document.SetLocalFile(file);
    Line_Check();
}

void frmMain::mnuFileRevert_Click()
{
    revertCog(*document_);
}

void frmMain::mnuFileNewInstance_Click()
{
    if (!program().launcher().start(ProgramServices::ownExecutable(), {}, QString()))
        program().status().ShowError(Texts::ErrLoadingNewInstance);
}

void frmMain::mnuFileExit_Click()
{
    close();
}

void frmMain::startNewInstances(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!program().launcher().start(ProgramServices::ownExecutable(), {path}, QString())) {
            program().status().ShowError(Texts::ErrLoadingNewInstance);
            return;
        }
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    WindowPlacement::save(*this, Section, program().settings());
    SaveStuff();
    if (!mayDiscard(*document_, SaveMoment::Closing)) {
        event->ignore();
        return;
    }
    closeOtherWindows();
    program().recovery().discard(*document_);
    event->accept();
}

void frmMain::saveBeforeGame()
{
    if (program().preferences().get(Pref::ClassicJKSave) == Preferences::ClassicJKSave::Save)
        Save();
}
