/*
 * Converts cog files between their single-byte code page and the UTF-8 text the editor works on,
 * and converts between kinds of line break. Bytes 0x80 to 0x9F go through Windows1252High, and
 * every other byte becomes the character with the same code. fileBytesOf maps characters back
 * through cogByteOf and reports the first one with no byte. boxTextOf and fileBytesOf pass line
 * breaks through unchanged, while withNewlines, withLineBreaks and decodeCog turn them into '\n'
 * and back. The hot loops look at eight bytes at a time to skip plain ASCII and to count breaks.
 */
#include "core/CogText.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace {

// The character of a file's byte.
char16_t characterOfByte(uchar byte)
{
    // Outside 0x80 to 0x9F a byte is its own code point, so 0xE9 gives U+00E9.
    return byte >= 0x80 && byte <= 0x9F ? Windows1252High[byte - 0x80] : char16_t(byte);
}

// Writes one to three bytes and returns the position after them. A char16_t from characterOfByte
// is never a surrogate, so three bytes are always enough: 0xE9 becomes 0xC3 0xA9.
char* appendUtf8(char* out, char16_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Where the run of ASCII bytes from `from` on ends: the first byte 0x80 or over, or size. Eight
// bytes are looked at together, as megabytes of a cog go through here at each load and save.
qsizetype asciiRunEnd(const uchar* in, qsizetype from, qsizetype size)
{
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    qsizetype i = from;
    // A word with any byte at or above 0x80 stops the word loop, and the byte loop below then
    // finds that byte. memcpy reads the word whatever its alignment.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, sizeof word);
        if (word & Highs)
            break;
    }
    // With from 0, size 13 and a high byte at 10, the word loop passes bytes 0 to 7 and stops at 8
    // because 16 > 13. This loop then stops at 10.
    while (i < size && in[i] < 0x80)
        ++i;
    return i;
}

// The high bit of every byte of `word` that equals `byte`, and no other bit.
std::uint64_t bytesEqual(std::uint64_t word, uchar byte)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Sevens = 0x7F7F7F7F7F7F7F7Fu;
    // A lane of `differences` is zero exactly where the byte matches. (d & 0x7F) + 0x7F sets a
    // lane's high bit when its low seven bits are nonzero and never carries into the next lane.
    // Or-ing in d and the sevens leaves a lane all ones except where d was zero, so the complement
    // has only that lane's high bit.
    const std::uint64_t differences = word ^ (Ones * byte);
    return ~(((differences & Sevens) + Sevens) | differences | Sevens);
}

// The sum of the eight byte lanes of `lanes`.
qsizetype laneSum(std::uint64_t lanes)
{
    constexpr std::uint64_t EvenLanes = 0x00FF00FF00FF00FFu;
    // Adds neighbouring lanes into four 16-bit fields, and the multiplication gathers their sum in
    // the top 16 bits. The lanes hold at most 255 each, so 8 × 255 = 2040 fits.
    const std::uint64_t pairs = (lanes & EvenLanes) + ((lanes >> 8) & EvenLanes);
    return qsizetype((pairs * 0x0001000100010001u) >> 48);
}

struct BreakCounts {
    qsizetype crLf = 0;
    qsizetype lf = 0; // alone
    qsizetype cr = 0; // alone
};

// Counts the line breaks of each kind. Eight bytes are looked at together, as a whole file goes
// through here at each load: each byte lane of a word counts its LF, CR and CR LF (the LF's lane)
// for up to 255 words before the lanes are added up.
BreakCounts countBreaks(QByteArrayView bytes)
{
    const char* in = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype lfs = 0;
    qsizetype crs = 0;
    qsizetype pairs = 0;
    // The high bit of the lowest lane when the byte before the word is a CR.
    std::uint64_t crBefore = 0;
    qsizetype i = 0;
    while (i + 8 <= size) {
        std::uint64_t lfLanes = 0;
        std::uint64_t crLanes = 0;
        std::uint64_t pairLanes = 0;
        // Each word adds at most 1 to a lane, so 255 words are the most a byte lane can count
        // before it would carry into its neighbour.
        for (int words = 0; words < 255 && i + 8 <= size; ++words, i += 8) {
            // Read little-endian so that lane order is byte order: the lowest lane is the first
            // byte.
            const auto word = qFromLittleEndian<std::uint64_t>(in + i);
            const std::uint64_t lf = bytesEqual(word, '\n');
            const std::uint64_t cr = bytesEqual(word, '\r');
            lfLanes += lf >> 7;
            crLanes += cr >> 7;
            // cr << 8 moves each CR's mark to the lane of the byte after it, and crBefore marks
            // the first lane when the previous word ended in CR. Anding with lf marks each LF that
            // follows a CR.
            pairLanes += (((cr << 8) | crBefore) & lf) >> 7;
            // Keeps the top lane's CR mark in the lowest lane, for the next word or the tail loop
            // below.
            crBefore = cr >> 56;
        }
        lfs += laneSum(lfLanes);
        crs += laneSum(crLanes);
        pairs += laneSum(pairLanes);
    }
    for (; i < size; ++i) {
        const bool lf = in[i] == '\n';
        const bool cr = in[i] == '\r';
        pairs += lf && crBefore != 0;
        lfs += lf;
        crs += cr;
        crBefore = cr ? 0x80 : 0;
    }
    // A CR LF is counted once as a CR and once as an LF, so it is taken from both. "\r\n\r" gives
    // lfs 1, crs 2, pairs 1: one CR LF, no lone LF, one lone CR.
    return {pairs, lfs - pairs, crs - pairs};
}

qsizetype firstHighByte(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    const qsizetype first = asciiRunEnd(reinterpret_cast<const uchar*>(bytes.data()), 0, size);
    // -1 when every byte is ASCII, an empty array included.
    return first < size ? first : -1;
}

}

int cogByteOf(char32_t c)
{
    // Codes up to 0xFF are their own byte; anything else must be one of the table's characters.
    if (c <= 0xFF)
        return int(c);
    for (int i = 0; i < 32; ++i) {
        if (Windows1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

LineBreak usualLineBreak(QByteArrayView bytes)
{
    const BreakCounts found = countBreaks(bytes);
    // Indexed by the enum's values, so the array order must stay CrLf, Lf, Cr.
    const qsizetype counts[3] = {found.crLf, found.lf, found.cr};
    LineBreak usual = LineBreak::CrLf;
    for (const LineBreak kind : {LineBreak::Lf, LineBreak::Cr}) {
        // Only a strictly greater count wins, so on a tie CrLf beats both and Lf beats Cr. With 3
        // CR LF and 3 LF the result is CrLf.
        if (counts[int(kind)] > counts[int(usual)])
            usual = kind;
    }
    return usual;
}

BoxText boxTextOf(const QByteArray& fileBytes)
{
    BoxText result;
    result.newLines = usualLineBreak(fileBytes);
    const qsizetype first = firstHighByte(fileBytes);
    if (first < 0) {
        // An all-ASCII file is assigned as it is, without conversion.
        result.utf8 = fileBytes;
        return result;
    }
    const auto* in = reinterpret_cast<const uchar*>(fileBytes.constData());
    const qsizetype size = fileBytes.size();
    // A byte becomes at most three bytes of UTF-8 (the euro sign and its neighbours).
    result.utf8.resize(first + (size - first) * 3);
    char* out = result.utf8.data();
    std::memcpy(out, in, size_t(first));
    out += first;
    for (qsizetype i = first; i < size;) {
        const qsizetype run = asciiRunEnd(in, i, size);
        std::memcpy(out, in + i, size_t(run - i));
        out += run - i;
        i = run;
        if (i < size)
            out = appendUtf8(out, characterOfByte(in[i++]));
    }
    result.utf8.truncate(out - result.utf8.constData());
    return result;
}

BoxText boxTextOfUtf8(const QByteArray& utf8)
{
    return {utf8, usualLineBreak(utf8)};
}

EncodedCog fileBytesOf(QByteArrayView boxText)
{
    EncodedCog result;
    const qsizetype first = firstHighByte(boxText);
    if (first < 0) {
        result.bytes = boxText.toByteArray();
        return result;
    }
    const auto* in = reinterpret_cast<const uchar*>(boxText.data());
    const qsizetype size = boxText.size();
    // Every multibyte sequence becomes one byte, so the output is never longer than the input.
    result.bytes.resize(size);
    char* out = result.bytes.data();
    std::memcpy(out, in, size_t(first));
    qsizetype length = first;
    auto fail = [&](qsizetype at, char32_t character) {
        int line = 1;
        for (qsizetype i = 0; i < at; ++i) {
            // Counts lines as withNewlines does: an LF, or a CR not followed by LF, so a CR LF
            // counts once.
            if (in[i] == '\n' || (in[i] == '\r' && (i + 1 >= size || in[i + 1] != '\n')))
                ++line;
        }
        result.bytes.clear();
        result.badLine = line;
        result.badCharacter = character;
        return result;
    };
    for (qsizetype i = first; i < size;) {
        const uchar lead = in[i];
        if (lead < 0x80) {
            const qsizetype run = asciiRunEnd(in, i, size);
            std::memcpy(out + length, in + i, size_t(run - i));
            length += run - i;
            i = run;
            continue;
        }
        // A lead byte from 0x80 to 0xBF is a lone continuation byte and fails with U+FFFD. A
        // sequence cut off by the end of the text also fails.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + extra >= size)
            return fail(i, 0xFFFD);
        // Keeps the lead's payload bits: five for one extra byte, four for two, three for three.
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t character = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((in[i + k] & 0xC0) != 0x80)
                return fail(i, 0xFFFD);
            character = (character << 6) | (in[i + k] & 0x3F);
        }
        const int byte = cogByteOf(character);
        if (byte < 0)
            return fail(i, character);
        out[length++] = char(byte);
        i += extra + 1;
    }
    result.bytes.truncate(length);
    return result;
}

QString withNewlines(QByteArrayView utf8)
{
    // Each CR LF drops one byte and each lone CR stays one byte, so the input size is enough.
    QByteArray joined(utf8.size(), Qt::Uninitialized);
    char* out = joined.data();
    const char* in = utf8.data();
    const qsizetype size = utf8.size();
    for (qsizetype i = 0; i < size; ++i) {
        // "a\r\nb\rc" becomes "a\nb\nc".
        if (in[i] != '\r') {
            *out++ = in[i];
        } else if (i + 1 >= size || in[i + 1] != '\n') {
            *out++ = '\n';
        }
    }
    return QString::fromUtf8(joined.constData(), out - joined.constData());
}

QByteArray withLineBreaks(const QString& text, LineBreak lineBreak)
{
    QByteArray utf8 = text.toUtf8();
    if (lineBreak == LineBreak::Lf)
        return utf8;
    if (lineBreak == LineBreak::Cr) {
        utf8.replace('\n', '\r');
        return utf8;
    }
    const qsizetype breaks = utf8.count('\n');
    if (breaks == 0)
        return utf8;
    // One CR per LF: "a\nb" becomes the four bytes "a\r\nb".
    QByteArray result(utf8.size() + breaks, Qt::Uninitialized);
    char* out = result.data();
    for (const char c : std::as_const(utf8)) {
        if (c == '\n')
            *out++ = '\r';
        *out++ = c;
    }
    return result;
}

QByteArray keepLineBreaksApart(char before, QByteArray inserted, char after)
{
    // Inside a CR LF the inserted text already sits between two halves of one break, so nothing is
    // changed.
    if (inserted.isEmpty() || (before == '\r' && after == '\n'))
        return inserted;
    // An LF typed after a lone CR becomes a CR, so the text holds two lone CRs instead of one CR
    // LF.
    if (before == '\r' && inserted.front() == '\n')
        inserted.front() = '\r';
    if (after == '\n' && inserted.back() == '\r')
        inserted.back() = '\n';
    return inserted;
}

CogText decodeCog(const QByteArray& bytes)
{
    CogText result;
    const qsizetype size = bytes.size();
    // Each byte gives at most one QChar, and a CR LF gives one for two bytes, so the file's size
    // is enough.
    result.text.resize(size);
    QChar* out = result.text.data();
    qsizetype length = 0;
    QVector<LineBreak> breaks;
    bool seen[3] = {false, false, false};
    const uchar* in = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < size; ++i) {
        const uchar byte = in[i];
        if (byte == '\r' || byte == '\n') {
            LineBreak kind = LineBreak::Lf;
            if (byte == '\r') {
                kind = (i + 1 < size && in[i + 1] == '\n') ? LineBreak::CrLf : LineBreak::Cr;
                if (kind == LineBreak::CrLf)
                    ++i;
            }
            seen[int(kind)] = true;
            breaks.append(kind);
            out[length++] = QLatin1Char('\n');
        } else {
            out[length++] = QChar(characterOfByte(byte));
        }
    }
    result.text.truncate(length);
    // Counts the kinds seen. "a\r\nb\nc" gives two kinds, style CrLf and breaks [CrLf, Lf]. A file
    // with only one kind keeps breaks empty.
    const int kinds = int(seen[0]) + int(seen[1]) + int(seen[2]);
    if (!breaks.isEmpty())
        result.style = breaks.first();
    if (kinds > 1)
        result.breaks = std::move(breaks);
    return result;
}
