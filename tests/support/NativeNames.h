#pragma once

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Files and folders made with the bytes of their names, as another program would name them (a name
// that is not UTF-8, "\351t\351.cog"). Qt could not remove such a name, so they are removed the same
// way, last made first, before the test's folder goes.
class NativeNames {
public:
    NativeNames() = default;
    NativeNames(const NativeNames&) = delete;
    NativeNames& operator=(const NativeNames&) = delete;
    ~NativeNames()
    {
        for (auto name = made_.crbegin(); name != made_.crend(); ++name) {
            if (::rmdir(name->constData()) != 0)
                ::unlink(name->constData());
        }
    }

    bool file(const QByteArray& path, const QByteArray& bytes)
    {
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        made_.append(path);
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        return ::close(fd) == 0 && written;
    }
    bool folder(const QByteArray& path)
    {
        if (::mkdir(path.constData(), 0755) != 0)
            return false;
        made_.append(path);
        return true;
    }

private:
    QList<QByteArray> made_;
};
