#include "AsOrdinaryUser.h"

#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The user and group nobody of Debian.
constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;

bool giveToNobody(const QString& path)
{
    if (::lchown(QFile::encodeName(path).constData(), NobodyUser, NobodyGroup) == 0)
        return true;
    qWarning("cannot give %s to nobody: %s", qPrintable(path), std::strerror(errno));
    return false;
}

}

AsOrdinaryUser::AsOrdinaryUser(const QString& folder)
{
    if (::geteuid() != 0)
        return;
    ready_ = giveToNobody(folder);
    QDirIterator entries(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (ready_ && entries.hasNext())
        ready_ = giveToNobody(entries.next());
    if (!ready_)
        return;
    // The real ids change too: Qt asks access(), which answers for the real user, whether a file
    // is readable. The saved ids stay root's, which lets the destructor take root back.
    if (::setresgid(NobodyGroup, NobodyGroup, 0) != 0) {
        qWarning("cannot take the group nobody: %s", std::strerror(errno));
        ready_ = false;
        return;
    }
    if (::setresuid(NobodyUser, NobodyUser, 0) != 0) {
        qWarning("cannot become nobody: %s", std::strerror(errno));
        ready_ = false;
        if (::setresgid(0, 0, 0) != 0)
            qFatal("cannot take the group root back: %s", std::strerror(errno));
        return;
    }
    switched_ = true;
    // Every folder above it must let nobody through, as /tmp does.
    if (::access(QFile::encodeName(folder).constData(), R_OK | W_OK | X_OK) != 0) {
        qWarning("nobody cannot reach %s: %s", qPrintable(folder), std::strerror(errno));
        ready_ = false;
    }
}

AsOrdinaryUser::~AsOrdinaryUser()
{
    if (switched_ && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0))
        qFatal("cannot take root back: %s", std::strerror(errno));
}
