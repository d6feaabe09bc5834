/*
 * Writes and replays the edit journal of a recovery record. header() and entry() build the lines
 * that are appended, and replay() reads them back against the record's text. Each entry is one
 * line of four numbers followed by the inserted bytes. Each entry is checked against the text as
 * the earlier entries left it, so entries apply only in the order they were appended and only to
 * the text of the generation named in the header.
 */
#include "core/RecoveryJournal.h"

#include <QList>

namespace {

const QByteArray Magic = QByteArrayLiteral("Mirlet2 journal 1 ");

// The numbers of one line ending at '\n' from `from`; empty when the line is not whole or not numbers.
QList<qint64> numbersAt(QByteArrayView bytes, qsizetype from, qsizetype& next)
{
    // A line without its newline was cut short while being appended, so the caller stops replaying
    // there.
    const qsizetype end = bytes.indexOf('\n', from);
    if (end < 0)
        return {};
    next = end + 1;
    QList<qint64> numbers;
    for (const QByteArray& part : bytes.sliced(from, end - from).toByteArray().split(' ')) {
        bool ok = false;
        const qint64 number = part.toLongLong(&ok);
        // A part that is not a number, such as an empty part from a doubled space, or a negative
        // number rejects the whole line.
        if (!ok || number < 0)
            return {};
        numbers.append(number);
    }
    return numbers;
}

}

namespace RecoveryJournal {

QByteArray header(quint64 generation)
{
    return Magic + QByteArray::number(generation) + '\n';
}

QByteArray entry(qsizetype position, qsizetype removed, QByteArrayView inserted, qsizetype lengthAfter)
{
    QByteArray line = QByteArray::number(position) + ' ' + QByteArray::number(removed) + ' '
        + QByteArray::number(inserted.size()) + ' ' + QByteArray::number(lengthAfter) + '\n';
    line.append(inserted);
    return line;
}

qsizetype replay(QByteArray& text, QByteArrayView journal, quint64 generation)
{
    const QByteArray expected = header(generation);
    if (!journal.startsWith(expected))
        return -1;
    qsizetype at = expected.size();
    qsizetype applied = 0;
    while (at < journal.size()) {
        qsizetype next = at;
        const QList<qint64> numbers = numbersAt(journal, at, next);
        if (numbers.size() != 4)
            break;
        const qint64 position = numbers.at(0);
        const qint64 removed = numbers.at(1);
        const qint64 inserted = numbers.at(2);
        const qint64 lengthAfter = numbers.at(3);
        // The stated length ties the entry to the text it was made on. A 10-byte text with 3 bytes
        // removed and 5 inserted must come to 12; any other sum means the text and journal have
        // parted, and replay stops.
        if (position > text.size() || removed > text.size() - position || inserted > journal.size() - next
            || text.size() - removed + inserted != lengthAfter)
            break;
        text.replace(position, removed, journal.sliced(next, inserted));
        at = next + inserted;
        ++applied;
    }
    return applied;
}

}
