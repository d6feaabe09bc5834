#include "windows/frmMain.h"

#include "core/CommandLine.h"
#include "windows/ProgramServices.h"
#include "services/ProcessLauncher.h"
#include "services/Prompter.h"
#include "core/Preferences.h"
#include "core/StoredNumber.h"
#include "core/Texts.h"
#include "services/WindowPlacement.h"
#include "core/Caption.h"
#include "editor/CogDocument.h"
#include "core/CogFile.h"
#include "editor/CogRecovery.h"
#include "editor/CogTextEdit.h"
#include "editor/CogAssist.h"
#include "core/EditorSettings.h"
#include "windows/Forms.h"
#include "services/Status.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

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
    buildMenus();

    connect(document_, &CogDocument::changed, this, &frmMain::textChanged);
    connect(txtMain, &QsciScintilla::cursorPositionChanged, this, &frmMain::Line_Check);
    connect(txtMain, &CogTextEdit::popupRequested, this, &frmMain::popupCogMenu);
    connect(txtMain, &CogTextEdit::filesDropped, this, &frmMain::startNewInstances);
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
    } else if (program.preferences().classicStartup() == Preferences::Startup::NewCog)
        mnuFileNew_Click();
    Line_Check();
}

void frmMain::buildMenus()
{
    mnuHelpCaution->setText(QStringLiteral("Caution"));
    mnuHelpOnTop->setText(QStringLiteral("On Top"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    auto add = [this](QMenu* menu, const char* name, const char* caption, const QKeySequence& keys = {}) {
        QAction* item = makeAction(QLatin1String(name), QLatin1String(caption), keys);
        menu->addAction(item);
        return item;
    };
    connect(add(file, "mnuFileNew", "New", QKeySequence(Qt::CTRL | Qt::Key_N)), &QAction::triggered, this,
            &frmMain::mnuFileNew_Click);
    connect(add(file, "mnuFileOpen", "Open...", QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered, this,
            &frmMain::mnuFileOpen_Click);
    connect(add(file, "mnuFileSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, this,
            &frmMain::mnuFileSave_Click);
    connect(add(file, "mnuFileSaveAs", "Save as...", QKeySequence(Qt::Key_F12)), &QAction::triggered, this,
            &frmMain::mnuFileSaveAs_Click);
    file->addSeparator();
    connect(add(file, "mnuFileRevert", "Revert to saved", QKeySequence(Qt::CTRL | Qt::Key_R)), &QAction::triggered,
            this, &frmMain::mnuFileRevert_Click);
    file->addSeparator();
    buildRecentMenu(file, QStringLiteral("Recent"));
    file->addSeparator();
    connect(add(file, "mnuFileNewInstance", "New Instance...", QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &frmMain::mnuFileNewInstance_Click);
    file->addSeparator();
    connect(add(file, "mnuFileExit", "Exit"), &QAction::triggered, this, &frmMain::mnuFileExit_Click);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(add(edit, "mnuEditCopy", "Copy"), &QAction::triggered, this, &frmMain::mnuEditCopy_Click);
    connect(add(edit, "mnuEditCopyAll", "Copy All", QKeySequence(Qt::CTRL | Qt::Key_E)), &QAction::triggered, this,
            &frmMain::mnuEditCopyAll_Click);
    connect(add(edit, "mnuEditPaste", "Paste"), &QAction::triggered, this, &frmMain::mnuEditPaste_Click);
    connect(add(edit, "mnuEditSelect", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A)), &QAction::triggered, this,
            &frmMain::selectWholeCog);
    edit->addSeparator();
    add(edit, "mnuEditFind", "Find...", QKeySequence(Qt::Key_F3));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    add(tools, "mnuToolsVerify", "Verify", QKeySequence(Qt::CTRL | Qt::Key_X));
    add(tools, "mnuToolsParsec", "Parsec...", QKeySequence(Qt::CTRL | Qt::Key_D));
    add(tools, "mnuToolsCheck", "Check Cog", QKeySequence(Qt::Key_F7));
    tools->addSeparator();
    add(tools, "mnuToolsVerb", "Add Verb...", QKeySequence(Qt::CTRL | Qt::Key_Q));
    add(tools, "mnuToolsSymbol", "Add Symbol...", QKeySequence(Qt::CTRL | Qt::Key_W));
    tools->addSeparator();
    add(tools, "mnuToolsHex", "Hex Calc...", QKeySequence(Qt::CTRL | Qt::Key_H));
    tools->addSeparator();
    add(tools, "mnuToolsOptions", "Options...", QKeySequence(Qt::CTRL | Qt::Key_P));
    add(tools, "mnuToolsJK", "Launch JK...", QKeySequence(Qt::Key_F9));

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(mnuHelpCaution);
    help->addAction(mnuHelpOnTop);
    help->addSeparator();
    add(help, "mnuHelpVerb", "Verb List...");

    mnuCogPopup = new QMenu(QStringLiteral("CogPopup"), this);
    mnuCogPopup->setObjectName(QStringLiteral("mnuCogPopup"));
    mnuCogPopup->addAction(makeAction(QStringLiteral("mnuCogPopupVerify"), QStringLiteral("&Verify")));
    buildCogPopupEditItems();
    connectToolCommands();
}

void frmMain::Line_Check()
{
    const QString file = document_->LocalFile();
    const QString name = file.isEmpty() ? Texts::UntitledClassic : file;
    const int cutoff = StoredNumber::cutoff(program().preferences().classicTrim());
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
    const auto content = readCogToOpen(file);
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
    Line_Check();
}

CogDocument* frmMain::openRecovered(const RecoveryRecord& record)
{
    document_->SetNeverSaved();
    if (!record.path.isEmpty()) {
        document_->SetLocalFile(record.path);
        document_->SetOriginal();
    }
    document_->load(record.text());
    Line_Check();
    return document_;
}

bool frmMain::saveOrKeepModified()
{
    if (!document_->Modified() || !cautionChecked())
        return true;
    const auto answer = program().prompter().ask(this, Texts::SaveCogPrompt, Texts::NotSavedTitle,
                                                 Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
    if (answer == Prompter::Answer::No)
        return true;
    if (answer == Prompter::Answer::Yes)
        return Save();
    program().status().ShowStatus(Texts::CogPreserved);
    return false;
}

bool frmMain::mayReplaceCog()
{
    return saveOrKeepModified();
}

void frmMain::mnuFileNew_Click()
{
    if (!mayReplaceCog())
        return;
    if (program().preferences().classicNewFile() == Preferences::NewFile::Preset) {
        const auto preset = CogFile::read(program().preferences().preset());
        if (!preset) {
            program().status().ShowError(Texts::ErrLoadingPresetClassic);
            return;
        }
        document_->load(*preset);
    } else {
        document_->clear();
    }
    document_->SetNeverSaved();
    program().status().ShowStatus(Texts::NewCog);
    Line_Check();
}

void frmMain::mnuFileOpen_Click()
{
    FlatOpenFile();
}

bool frmMain::Save()
{
    if (!document_->Modified()) {
        program().status().ShowStatus(Texts::CannotSaveNeverChanged);
        return false;
    }
    if (document_->HasOriginal()) {
        const bool saved = SaveFile(document_->LocalFile(), *document_);
        Line_Check();
        return saved;
    }
    return FlatSaveFile(*document_, QString());
}

void frmMain::mnuFileSave_Click()
{
    Save();
}

void frmMain::mnuFileSaveAs_Click()
{
    FlatSaveFile(*document_, document_->LocalFile());
}

void frmMain::markSavedAs(CogDocument& document, const QString& file)
{
    document.SetOriginal();
    document.SetLocalFile(file);
    Line_Check();
}

void frmMain::mnuFileRevert_Click()
{
    Status& status = program().status();
    if (!document_->HasOriginal()) {
        status.ShowStatus(Texts::CannotRevertNeverSaved);
        return;
    }
    if (!document_->Modified()) {
        status.ShowStatus(Texts::CannotRevertNeverChanged);
        return;
    }
    const auto answer = program().prompter().ask(this, Texts::RevertPrompt, Texts::RevertTitle,
                                                 Prompter::Buttons::OkCancel, Prompter::Icon::Warning);
    if (answer != Prompter::Answer::Ok)
        return;
    const auto content = CogFile::read(document_->LocalFile());
    if (!content) {
        status.ShowError(Texts::ErrReverting);
        return;
    }
    document_->replaceWith(*content);
    status.ShowStatus(Texts::CogReverted);
    document_->SetModified();
    Line_Check();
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
    if (document_->Modified() && cautionChecked()) {
        Status& status = program().status();
        status.ShowStatus(Texts::CogNotSaved);
        const auto answer = program().prompter().ask(this, Texts::SaveCogPrompt, Texts::NotSavedTitle,
                                                     Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
        if (answer == Prompter::Answer::Cancel) {
            event->ignore();
            status.ShowStatus(Texts::CogPreserved);
            return;
        }
        if (answer == Prompter::Answer::Yes) {
            // A cog saved under a new name stays open; a failed save keeps the changes too.
            const bool savedInPlace = document_->HasOriginal() && SaveFile(document_->LocalFile(), *document_);
            if (!savedInPlace) {
                if (!document_->HasOriginal())
                    FlatSaveFile(*document_, QString());
                event->ignore();
                status.ShowStatus(Texts::CogPreserved);
                return;
            }
        }
    }
    closeOtherWindows();
    program().recovery().discard(*document_);
    event->accept();
}

void frmMain::saveBeforeGame()
{
    if (program().preferences().classicJKSave() == Preferences::ClassicJKSave::Save)
        Save();
}
