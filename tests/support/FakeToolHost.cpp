#include "FakeToolHost.h"

#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"

#include <QVBoxLayout>

FakeToolHost::FakeToolHost()
{
    auto* cogs = new QWidget(this);
    new QVBoxLayout(cogs);
    setCentralWidget(cogs);
}

CogDocument& FakeToolHost::openCog(const QString& text)
{
    auto* box = new CogTextEdit(centralWidget());
    auto* cog = new CogDocument(*box, box);
    centralWidget()->layout()->addWidget(box);
    box->replaceSelection(text);
    cog->markUnmodified();
    setTargetCog(cog);
    return *cog;
}

void FakeToolHost::setTargetCog(CogDocument* cog)
{
    target_ = cog;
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
    opened.append({file, start, length});
    return openAnswer;
}
