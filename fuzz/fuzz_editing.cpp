// Editing a cog the way an author does and saving it, on the real text box: text typed with line
// breaks of every kind, ranges deleted, selections replaced, and Return followed by BackSpace,
// which must change nothing. Each edit is followed on a plain copy of the expected text; at the end
// the box must hold that text and a save must write its bytes, and undoing everything must give
// back the loaded file byte for byte.
#include "FuzzInput.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_editing";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

QByteArray boxTextOfBox(const CogTextEdit& box)
{
    return box.boxText().toByteArray();
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_editing: %s\n", what);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    application();
    FuzzInput input(data, size);
    const QByteArray file = input.latin1(200).toLatin1();
    CogTextEdit box;
    CogDocument document(box);
    document.load(boxTextOf(file));
    QByteArray expected = boxTextOfBox(box);
    check(expected == boxTextOf(file).utf8, "the loaded text is the file's");

    // A position of the box, moved to the start of the character it falls in.
    auto position = [&box, &input](int length) {
        const int wanted = int(unsigned(input.integer()) % unsigned(length + 1));
        return wanted == 0 ? 0 : int(box.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, long(wanted - 1)));
    };
    auto range = [&position](int length) {
        const int one = position(length);
        const int other = position(length);
        return std::pair(std::min(one, other), std::max(one, other));
    };
    for (int step = 0; step < 24 && !input.empty(); ++step) {
        const int length = int(expected.size());
        switch (unsigned(input.integer()) % 4) {
        case 0: {
            const int at = position(length);
            const QByteArray typed = boxTextOf(input.latin1(12).toLatin1()).utf8;
            box.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, long(at), typed.constData());
            // The component stops at a NUL, as typing does.
            const QByteArray inserted = typed.left(typed.indexOf('\0') < 0 ? typed.size() : typed.indexOf('\0'));
            expected.insert(at, inserted);
            break;
        }
        case 1: {
            const auto [from, to] = range(length);
            box.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, long(from), long(to - from));
            expected.remove(from, to - from);
            break;
        }
        case 2: {
            const auto [from, to] = range(length);
            const QString text = input.latin1(12);
            box.SendScintilla(QsciScintillaBase::SCI_SETSEL, long(from), long(to));
            box.replaceSelection(text);
            const QByteArray inserted = box.boxBytes(text);
            expected.remove(from, to - from);
            expected.insert(from,
                keepLineBreaksApart(from > 0 ? expected.at(from - 1) : '\0', inserted,
                    from < expected.size() ? expected.at(from) : '\0'));
            break;
        }
        case 3: {
            const int at = position(length);
            box.SendScintilla(QsciScintillaBase::SCI_SETSEL, long(at), long(at));
            box.insertLineBreak();
            box.SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
            break;
        }
        }
        check(boxTextOfBox(box) == expected, "the box holds the text the edits made");
    }
    const EncodedCog saved = document.encoded();
    const EncodedCog wanted = fileBytesOf(expected);
    check(saved.ok() == wanted.ok() && saved.bytes == wanted.bytes, "a save writes the bytes of the text");
    while (box.SendScintilla(QsciScintillaBase::SCI_CANUNDO))
        box.undo();
    check(document.encoded().bytes == file, "undoing every edit gives back the file");
    return 0;
}
