#include "lsp/CodeActions.h"

#include "check/CogChecker.h"
#include "check/Fixes.h"
#include "core/CogText.h"
#include "core/Texts.h"
#include "lsp/ProtocolJson.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace lsp {

namespace {

// The line break new lines of the document take, as the editor chooses it.
QString usualLineBreakOf(const QString& text)
{
    switch (usualLineBreak(text.toUtf8())) {
    case LineBreak::CrLf: return QStringLiteral("\r\n");
    case LineBreak::Lf: return QStringLiteral("\n");
    case LineBreak::Cr: return QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

QJsonObject workspaceEdit(
    const QString& uri, const TextDocument& document, const QJsonArray& edits, const ClientCapabilities& client)
{
    if (client.documentChanges) {
        const QJsonObject identifier{{"uri", uri}, {"version", document.version()}};
        return QJsonObject{
            {"documentChanges", QJsonArray{QJsonObject{{"textDocument", identifier}, {"edits", edits}}}}};
    }
    return QJsonObject{{"changes", QJsonObject{{uri, edits}}}};
}

// What the client asks for: a kind is asked for when it or a kind it belongs to ("source" for
// "source.fixAll") is listed, or when the client lists none.
bool asksFor(const QJsonObject& context, const QString& kind)
{
    if (!context.value("only").isArray())
        return kind == QLatin1String("quickfix"); // source actions only when asked for by name
    const QJsonArray only = context.value("only").toArray();
    return std::any_of(only.begin(), only.end(), [&kind](const QJsonValue& value) {
        const QString listed = value.toString();
        return listed.isEmpty() || kind == listed || kind.startsWith(listed + QLatin1Char('.'));
    });
}

// The findings of a fresh check of the document's text, and the edits making some of their fixes.
class FreshCheck {
public:
    FreshCheck(const TextDocument& document, coglang::GameChoice game)
        : checked_(document.text())
        , findings_(coglang::checkCog(checked_.text(), game))
        , edits_(document, checked_)
    {
    }

    // The edits making the fixes of the findings the filter takes that can be made in one go.
    template <typename Filter>
    QJsonArray edits(Filter takes)
    {
        QVector<coglang::Finding> chosen;
        for (const coglang::Finding& finding : std::as_const(findings_)) {
            if (finding.fix && takes(finding))
                chosen.append(finding);
        }
        QVector<int> order = coglang::fixOrder(chosen, checked_.text().size());
        std::sort(order.begin(), order.end());
        QJsonArray edits;
        for (int index : std::as_const(order))
            edits.append(edits_.edit(*chosen.at(index).fix));
        return edits;
    }

private:
    coglang::CheckedText checked_;
    QVector<coglang::Finding> findings_;
    FixEdits edits_;
};

}

FixEdits::FixEdits(const TextDocument& document, const coglang::CheckedText& checked)
    : document_(document)
    , checked_(checked)
{
}

QJsonObject FixEdits::edit(const coglang::Fix& fix)
{
    QString newText = fix.replacement;
    if (newText.contains(QLatin1Char('\n'))) {
        if (!lineBreak_)
            lineBreak_ = usualLineBreakOf(document_.text());
        newText.replace(QLatin1Char('\n'), *lineBreak_);
    }
    const QJsonObject range =
        rangeOf(document_, checked_.originalOffset(fix.offset), checked_.originalOffset(fix.offset + fix.length));
    return QJsonObject{{"range", range}, {"newText", newText}};
}

QJsonValue codeActions(const QString& uri, const TextDocument& document, quint64 generation, const QJsonObject& context,
    coglang::GameChoice game, const ClientCapabilities& client)
{
    QJsonArray actions;
    std::optional<FreshCheck> fresh; // made only when an action needs it
    const auto freshCheck = [&]() -> FreshCheck& {
        if (!fresh)
            fresh.emplace(document, game);
        return *fresh;
    };
    if (asksFor(context, QStringLiteral("quickfix"))) {
        QSet<QString> kindsOffered;
        for (const QJsonValue& value : context.value("diagnostics").toArray()) {
            const QJsonObject diagnostic = value.toObject();
            const QJsonObject data = diagnostic.value("data").toObject();
            const QJsonObject fix = data.value("fix").toObject();
            // A fix published for another text than the one now open would land at the wrong place.
            if (!fix.value("range").isObject() || !fix.value("newText").isString()
                || data.value("generation").toDouble(-1) != double(generation))
                continue;
            const QJsonArray edits{QJsonObject{{"range", fix.value("range")}, {"newText", fix.value("newText")}}};
            actions.append(QJsonObject{{"title", fix.value("title").toString()}, {"kind", "quickfix"},
                {"diagnostics", QJsonArray{diagnostic}}, {"isPreferred", true},
                {"edit", workspaceEdit(uri, document, edits, client)}});

            const QString rule = diagnostic.value("code").toString();
            if (rule.isEmpty() || kindsOffered.contains(rule))
                continue;
            kindsOffered.insert(rule);
            const QJsonArray allOfKind = freshCheck().edits(
                [&rule](const coglang::Finding& finding) { return coglang::ruleName(finding.kind) == rule; });
            // One fix of the kind is the quick fix itself.
            if (allOfKind.size() > 1)
                actions.append(QJsonObject{{"title", Texts::lspFixAllOfKind(rule)}, {"kind", "quickfix"},
                    {"edit", workspaceEdit(uri, document, allOfKind, client)}});
        }
    }
    if (asksFor(context, QStringLiteral("source.fixAll"))) {
        const QJsonArray all = freshCheck().edits([](const coglang::Finding&) { return true; });
        if (!all.isEmpty())
            actions.append(QJsonObject{{"title", Texts::LspFixAll}, {"kind", "source.fixAll"},
                {"edit", workspaceEdit(uri, document, all, client)}});
    }
    return actions;
}

}
