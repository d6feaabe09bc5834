/*
 * Fakes a main window whose cogs are real text boxes stacked in a vertical layout in its central
 * widget. The window keeps weak pointers to those cogs, so openCogs lists only the ones still
 * alive. openCog and openFile both make a box through newCog, fill it, mark it as not changed and
 * make it the target. setTargetCog tells the FakeToolHosts once setHosts has linked one.
 */
#include "FakeToolHost.h"

#include "TestEnvironment.h"

#include "core/CogText.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"

#include <QVBoxLayout>

FakeToolHost::FakeToolHost()
{
    auto* cogs = new QWidget(this);
    new QVBoxLayout(cogs);
    setCentralWidget(cogs);
}

CogDocument& FakeToolHost::newCog()
{
    auto* box = new CogTextEdit(centralWidget());
    // The document is a child of its box, so deleting the box deletes the document and its
    // QPointer in cogs_ reads null.
    auto* cog = new CogDocument(*box, box);
    centralWidget()->layout()->addWidget(box);
    cogs_.append(cog);
    return *cog;
}

CogDocument& FakeToolHost::openCog(const QString& text)
{
    CogDocument& cog = newCog();
    // The box is empty here, so replacing its selection inserts the whole text; markUnmodified
    // then makes that text the unchanged state.
    cog.text().replaceSelection(text);
    cog.markUnmodified();
    setTargetCog(&cog);
    return cog;
}

CogDocument& FakeToolHost::openFile(const QString& path)
{
    CogDocument& cog = newCog();
    // The file name is set before the bytes are loaded, and SetOriginal follows the load so the
    // loaded text counts as saved.
    cog.SetLocalFile(path);
    cog.load(boxTextOf(TestEnvironment::read(path)));
    cog.SetOriginal();
    setTargetCog(&cog);
    return cog;
}

QList<CogDocument*> FakeToolHost::openCogs() const
{
    QList<CogDocument*> open;
    for (const QPointer<CogDocument>& cog : cogs_) {
        if (cog)
            open.append(cog);
    }
    return open;
}

void FakeToolHost::setTargetCog(CogDocument* cog)
{
    target_ = cog;
    // Before setHosts links a FakeToolHosts, a change of target is silent.
    if (hosts_)
        hosts_->noteTargetChanged();
}

void FakeToolHost::showToolWindow(QWidget* window)
{
    shown.append(window);
    window->show();
    window->raise();
    window->activateWindow();
}

CogDocument* FakeToolHost::openCogAt(const QString& file, qsizetype start, qsizetype length)
{
    // Nothing is opened; the test sets openAnswer to choose the answer.
    opened.append({file, start, length});
    return openAnswer;
}
