#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QVector>

// The characters Windows shows for the bytes 0x80 to 0x9F (the cogs were written on Windows);
// the five bytes Windows leaves undefined keep their own code.
inline constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character of the cog's code page, or -1 when it has none.
inline int cogByteOf(char16_t c)
{
    if (c <= 0xFF)
        return c;
    for (int i = 0; i < 32; ++i) {
        if (Windows1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// How a line of a cog file ends.
enum class LineBreak : quint8 { CrLf, Lf, Cr };

// A cog file's content as the editor holds it. Every byte is one character (Windows-1252, with
// the bytes it leaves undefined as Latin-1), so all 256 byte values survive; lines are separated by '\n' and the file's own line breaks are remembered
// so that saving writes them back unchanged.
struct CogText {
    QString text;
    // The file's line break; a file without any, and every new cog, uses CR LF like the game's own.
    LineBreak style = LineBreak::CrLf;
    // One entry per line break, only for a file that mixes kinds of line break.
    QVector<LineBreak> breaks;

    bool mixed() const { return !breaks.isEmpty(); }
    // The text with the file's own line breaks.
    QString rawText() const;
    // The line break the file uses most; CR LF where none leads.
    LineBreak usualBreak() const;
};

CogText decodeCog(const QByteArray& bytes);

QByteArray lineBreakBytes(LineBreak lineBreak);

// The bytes of a text, where lines are separated by the paragraph separator U+2029 or by '\n';
// breakAt(i) gives the line break to write for the i-th separator. A '\r' is written as it stands. A character without a single-byte form fails the whole encoding.
struct EncodedCog {
    QByteArray bytes;
    int badLine = 0; // 1-based line of the first character that cannot be written; 0 when none
    char32_t badCharacter = 0; // that character
    bool ok() const { return badLine == 0; }
};

template <typename BreakAt>
EncodedCog encodeCog(const QString& text, BreakAt breakAt)
{
    EncodedCog result;
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype separators = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (in[i] == 0x2029 || in[i] == u'\n')
            ++separators;
    }
    result.bytes.resize(size + separators); // a line break takes at most two bytes
    char* out = result.bytes.data();
    qsizetype length = 0;
    int line = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c == 0x2029 || c == u'\n') {
            switch (breakAt(line++)) {
            case LineBreak::CrLf:
                out[length++] = '\r';
                out[length++] = '\n';
                break;
            case LineBreak::Lf:
                out[length++] = '\n';
                break;
            case LineBreak::Cr:
                out[length++] = '\r';
                break;
            }
        } else if (c == u'\r') {
            // A line break already in the text, kept as it stands.
            out[length++] = '\r';
            if (i + 1 >= size || in[i + 1] != u'\n')
                ++line;
        } else if (const int byte = cogByteOf(c); byte >= 0) {
            out[length++] = char(byte);
        } else {
            result.badLine = line + 1;
            const bool pair = QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1]);
            result.badCharacter = pair ? QChar::surrogateToUcs4(c, in[i + 1]) : char32_t(c);
            result.bytes.clear();
            return result;
        }
    }
    result.bytes.truncate(length);
    return result;
}

// A text whose every line break is written as style.
EncodedCog encodeCog(const QString& text, LineBreak style = LineBreak::CrLf);
