// The load floor: read a file whole, take its bytes as Latin-1, turn CR LF into LF in one pass,
// put it in a QPlainTextEdit, show it and quit after the first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[argc - 1]));
    if (argc < 2 || !file.open(QIODevice::ReadOnly))
        return 1;
    const QString raw = QString::fromLatin1(file.readAll());
    QString text(raw.size(), Qt::Uninitialized);
    qsizetype length = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == QLatin1Char('\r') && i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char('\n'))
            continue;
        text[length++] = raw.at(i);
    }
    text.truncate(length);
    QPlainTextEdit editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.setPlainText(text);
    editor.resize(800, 600);
    QuitAfterFirstPaint quit(editor);
    editor.show();
    return QApplication::exec();
}
