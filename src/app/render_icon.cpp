// Draws the program's icon as PNG files at the sizes a window system asks for, when the program is
// built: the program carries the pictures, and does not load an SVG renderer at every start.
//   render_icon <icon.svg> <output folder> <size>...
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icon <icon.svg> <output folder> <size>...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QIcon icon(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_icon: cannot make %s\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QImage picture = icon.pixmap(QSize(size, size)).toImage();
        const QString file = output.filePath(QStringLiteral("mirlet-%1.png").arg(size));
        if (size <= 0 || picture.size() != QSize(size, size) || !picture.save(file, "PNG")) {
            std::fprintf(stderr, "render_icon: cannot draw %s at %d pixels into %s\n", argv[1], size, qPrintable(file));
            return 1;
        }
    }
    return 0;
}
