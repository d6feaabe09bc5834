#include "cli/LineDiff.h"

#include <QVector>

#include <algorithm>

namespace {

constexpr int ContextLines = 3;

QVector<QByteArray> linesOf(const QByteArray& bytes)
{
    QVector<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        lines.append(bytes.mid(start, next - start));
        start = next;
    }
    return lines;
}

enum class Op { Keep, Remove, Add };

// The shortest edit script from a to b (Myers' algorithm): for each step, which list it takes a
// line from. The common lines at both ends are taken first, so that the search covers only what
// changed.
QVector<Op> editScript(const QVector<QByteArray>& a, const QVector<QByteArray>& b)
{
    int prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a.at(prefix) == b.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix
        && a.at(a.size() - 1 - suffix) == b.at(b.size() - 1 - suffix))
        ++suffix;
    const int n = int(a.size()) - prefix - suffix;
    const int m = int(b.size()) - prefix - suffix;
    const auto same = [&](int x, int y) { return a.at(prefix + x) == b.at(prefix + y); };

    // v[k + offset]: the furthest x on diagonal k; one copy of v kept per number of edits.
    const int offset = n + m + 1;
    QVector<int> v(2 * offset + 1, 0);
    QVector<QVector<int>> trace;
    int edits = 0;
    for (;; ++edits) {
        trace.append(v);
        bool done = false;
        for (int k = -edits; k <= edits; k += 2) {
            int x = (k == -edits || (k != edits && v[k - 1 + offset] < v[k + 1 + offset])) ? v[k + 1 + offset]
                                                                                           : v[k - 1 + offset] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) {
                ++x;
                ++y;
            }
            v[k + offset] = x;
            if (x >= n && y >= m) {
                done = true;
                break;
            }
        }
        if (done)
            break;
    }
    // Back from the end, one edit at a time.
    QVector<Op> middle;
    int x = n;
    int y = m;
    for (int d = edits; d > 0; --d) {
        const QVector<int>& before = trace.at(d);
        const int k = x - y;
        const bool down = k == -d || (k != d && before[k - 1 + offset] < before[k + 1 + offset]);
        const int previousK = down ? k + 1 : k - 1;
        const int previousX = before[previousK + offset];
        const int previousY = previousX - previousK;
        while (x > previousX + (down ? 0 : 1) && y > previousY + (down ? 1 : 0)) {
            middle.append(Op::Keep);
            --x;
            --y;
        }
        middle.append(down ? Op::Add : Op::Remove);
        x = previousX;
        y = previousY;
    }
    while (x > 0 && y > 0) {
        middle.append(Op::Keep);
        --x;
        --y;
    }
    std::reverse(middle.begin(), middle.end());
    QVector<Op> script(prefix, Op::Keep);
    script += middle;
    script += QVector<Op>(suffix, Op::Keep);
    return script;
}

QByteArray quotedName(const QByteArray& name)
{
    const bool plain = std::none_of(
        name.begin(), name.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7F || c == '"' || c == '\\'; });
    if (plain)
        return name;
    QByteArray quoted("\"");
    for (const char c : name) {
        switch (c) {
        case '\n': quoted += "\\n"; break;
        case '\t': quoted += "\\t"; break;
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        default:
            if (uchar(c) < 0x20 || uchar(c) == 0x7F)
                quoted += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
            else
                quoted += c;
        }
    }
    return quoted + '"';
}

void appendLine(QByteArray& out, char mark, const QByteArray& line)
{
    out += mark;
    out += line;
    if (!line.endsWith('\n'))
        out += "\n\\ No newline at end of file\n";
}

QByteArray hunkRange(int start, int count)
{
    // An empty side names the line before it, as diff does.
    return QByteArray::number(count == 0 ? start : start + 1) + ',' + QByteArray::number(count);
}

}

QByteArray unifiedDiff(const QByteArray& before, const QByteArray& after, const QByteArray& name)
{
    if (before == after)
        return QByteArray();
    const QVector<QByteArray> a = linesOf(before);
    const QVector<QByteArray> b = linesOf(after);
    const QVector<Op> script = editScript(a, b);

    // Where each step stands in a and in b.
    QVector<int> aAt(script.size() + 1);
    QVector<int> bAt(script.size() + 1);
    for (int i = 0; i < script.size(); ++i) {
        aAt[i + 1] = aAt[i] + (script.at(i) != Op::Add ? 1 : 0);
        bAt[i + 1] = bAt[i] + (script.at(i) != Op::Remove ? 1 : 0);
    }
    QByteArray out = "--- " + quotedName(name) + "\n+++ " + quotedName(name) + '\n';
    int i = 0;
    const int steps = int(script.size());
    while (i < steps) {
        if (script.at(i) == Op::Keep) {
            ++i;
            continue;
        }
        // A hunk: from a few kept lines before this change to a few after the last change that
        // is no further than twice the context from the one before it.
        const int from = std::max(0, i - ContextLines);
        int last = i; // the last changed step of the hunk
        for (int j = i + 1; j < steps && j <= last + 2 * ContextLines + 1; ++j) {
            if (script.at(j) != Op::Keep)
                last = j;
        }
        const int to = std::min(steps, last + 1 + ContextLines);
        out += "@@ -" + hunkRange(aAt[from], aAt[to] - aAt[from]) + " +" + hunkRange(bAt[from], bAt[to] - bAt[from])
            + " @@\n";
        for (int j = from; j < to; ++j) {
            switch (script.at(j)) {
            case Op::Keep: appendLine(out, ' ', a.at(aAt[j])); break;
            case Op::Remove: appendLine(out, '-', a.at(aAt[j])); break;
            case Op::Add: appendLine(out, '+', b.at(bAt[j])); break;
            }
        }
        i = to;
    }
    return out;
}
