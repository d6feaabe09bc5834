#pragma once

#include <QString>
#include <QVector>

#include <optional>

// Where a cog declares and uses its names: the symbols section's declarations, the code section's
// labels and every name token of the code. It answers "go to definition", "find references",
// rename and the outline; offsets are in the cog's text.
namespace coglang {

struct TextSpan {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
};

struct SymbolDeclaration {
    QString name; // as written
    QString type; // lower case
    TextSpan nameSpan;
    TextSpan line; // the declaration line without its line break
    bool isMessage = false;
    bool isLocal = false;
};

struct CodeLabel {
    QString name; // as written
    TextSpan nameSpan;
};

// One row of an editor's outline of a cog, in text order: a declared symbol, or a label of the code
// section, which is a message handler when the symbols declare a message of its name (the engine
// sends a cog only the messages it declares).
struct OutlineItem {
    enum class Kind { Symbol, MessageHandler, Label };
    Kind kind = Kind::Symbol;
    QString type;   // a symbol's type, lower case; empty for labels
    QString name;   // as written
    int offset = 0; // where the name starts
    int line = 1;   // 1-based
};

struct NameAtCursor {
    QString lowerName;
    TextSpan span;
    bool inCode = false;
    bool afterCallOrGoto = false; // "call x": x names a label
};

class CogOutline {
public:
    explicit CogOutline(const QString& text);

    const QVector<SymbolDeclaration>& declarations() const { return declarations_; }
    const QVector<CodeLabel>& labels() const { return labels_; }
    // The symbols section from its keyword to the "code" line (or the text's end); start -1 without one.
    TextSpan symbolsSection() const { return symbolsSection_; }
    TextSpan codeSection() const { return codeSection_; }
    bool isInCode(int offset) const;

    std::optional<NameAtCursor> nameAt(int offset) const;
    const SymbolDeclaration* declarationOf(const QString& lowerName) const;
    const CodeLabel* labelOf(const QString& lowerName) const;
    // Every place the name stands: its declarations, labels and uses in the code, in text order. A
    // call of a verb the name is declared over ("flex sleep" and "Sleep(1)") is not a use of the
    // symbol: the author meant the verb, which the declaration stops from running. Without a
    // declaration, the calls of a verb are its occurrences.
    QVector<TextSpan> occurrences(const QString& lowerName, bool withDeclarations = true) const;
    // The declarations and then the labels, with their lines in the text the outline was made of.
    QVector<OutlineItem> items(QStringView text) const;

private:
    struct CodeName {
        TextSpan span;
        QString lowerName;
        bool isLabel = false;
        bool afterCallOrGoto = false;
        bool callsVerb = false; // an engine verb's name followed by "("
    };

    QVector<SymbolDeclaration> declarations_;
    QVector<CodeLabel> labels_;
    QVector<CodeName> codeNames_;
    TextSpan symbolsSection_{-1, 0};
    TextSpan codeSection_{-1, 0};
};

}
