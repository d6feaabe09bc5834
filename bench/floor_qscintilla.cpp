// The QScintilla floor: a main window holding one QScintilla editor in single-byte mode without
// wrapping; the file named on the command line is read whole with QFile::readAll and its bytes go
// in with SCI_SETTEXT, the way the component's own documentation loads a file (undo collection
// off while loading, the undo history emptied). Stays open until it is closed, so that it can be
// measured from outside like any other editor.
//   floor_qscintilla [file]
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <Qsci/qsciscintilla.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto* editor = new QsciScintilla(&window);
    editor->setUtf8(false);
    editor->setWrapMode(QsciScintilla::WrapNone);
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "floor_qscintilla: cannot read %s\n", argv[1]);
            return 1;
        }
        const QByteArray bytes = file.readAll();
        editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
        editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
        editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
        editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    }
    window.setCentralWidget(editor);
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
