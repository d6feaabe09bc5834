#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The edits made to a modified cog since its recovery file was last written, appended to a
// journal beside it within a fraction of a second of each edit, so that a crash loses almost
// nothing typed between two writes of the whole text.
//
// A journal starts with a header naming the generation of the recovery file it continues; each
// entry replaces `removed` bytes of the box's text at `position` by the inserted bytes and states
// the text's length after it. Replaying stops at the first entry that is cut short (the process
// died while appending it) or does not fit the text.
namespace RecoveryJournal {

QByteArray header(quint64 generation);
QByteArray entry(qsizetype position, qsizetype removed, QByteArrayView inserted, qsizetype lengthAfter);

// Applies the journal to the text of the recovery file of `generation`; the number of entries
// applied, or -1 when the journal continues another generation (the text stays as it was).
qsizetype replay(QByteArray& text, QByteArrayView journal, quint64 generation);

}
