#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

// The characters Windows shows for the bytes 0x80 to 0x9F (the cogs were written on Windows);
// the five bytes Windows leaves undefined keep their own code.
inline constexpr char16_t Windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character of the cog's code page, or -1 when it has none.
int cogByteOf(char32_t c);

// How a line of a cog file ends.
enum class LineBreak : quint8 { CrLf, Lf, Cr };

// The line break a file uses most; CR LF (the game's own) for a file without any and on a tie.
LineBreak usualLineBreak(QByteArrayView bytes);

// A cog as the text box holds it: UTF-8 with the file's own line breaks, each byte of the file one
// character, and the line break that new lines take.
struct BoxText {
    QByteArray utf8;
    LineBreak newLines = LineBreak::CrLf;
};

// The box's text of a file's bytes. A file of plain ASCII is its own text and is not copied.
BoxText boxTextOf(const QByteArray& fileBytes);
// The box's text of a text that is already UTF-8 (kept when it had characters without a byte).
BoxText boxTextOfUtf8(const QByteArray& utf8);

// The bytes of a box's text as they are written to the file. A character without a byte fails the
// whole encoding.
struct EncodedCog {
    QByteArray bytes;
    int badLine = 0;           // 1-based line of the first character that cannot be written; 0 when none
    char32_t badCharacter = 0; // that character
    bool ok() const { return badLine == 0; }
};
EncodedCog fileBytesOf(QByteArrayView boxText);

// A text with each of its line breaks (CR LF, LF or CR) made one '\n'.
QString withNewlines(QByteArrayView utf8);

// The UTF-8 of a text whose lines are separated by '\n', each '\n' made the given line break.
QByteArray withLineBreaks(const QString& text, LineBreak lineBreak);

// Text about to be inserted between two characters, with a line break at either end that would
// merge with its neighbour into one CR LF (an LF after a lone CR, a CR before an LF) made the kind
// of that neighbour instead, so that the line it starts is really there and BackSpace takes only
// it. Text inserted inside a CR LF is left as it is.
QByteArray keepLineBreaksApart(char before, QByteArray inserted, char after);

// A cog read the way the checker reads it: '\n' between lines, each byte one character.
struct CogText {
    QString text;
    // The file's first line break; CR LF for a file without any.
    LineBreak style = LineBreak::CrLf;
    // One entry per line break, only for a file that mixes kinds of line break.
    QVector<LineBreak> breaks;

    bool mixed() const { return !breaks.isEmpty(); }
};

CogText decodeCog(const QByteArray& bytes);
