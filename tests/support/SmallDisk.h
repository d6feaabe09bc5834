#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

// A real small disk: a tmpfs of a few kilobytes mounted on a fresh folder, to see what the program
// does when the disk fills up. Mounting needs root (as in CI); available() is false otherwise.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes)
    {
        if (::geteuid() != 0 || !folder_.isValid())
            return;
        mounted_ =
            QProcess::execute(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                    QStringLiteral("size=%1k,mode=0777").arg(kilobytes), QStringLiteral("tmpfs"), folder_.path()})
            == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder_.path()});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    QString path() const { return folder_.path(); }
    QString file(const QString& name) const { return folder_.filePath(name); }

    // Fills what is left of the disk with one file.
    void fill() const
    {
        QFile filler(file(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {}
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};
