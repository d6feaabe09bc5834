/*
 * Checks the syntax of the code section with a recursive-descent parser over the scanner's tokens,
 * and gathers facts into a ParsedCode: labels, goto and call jumps, named calls with the form of
 * each argument, name reads, writes and uses, assignments whose value is used, and top-level
 * statements that end the run. parseCode runs one Parser, whose parseProgram reads statements
 * until the tokens run out. At the first syntax error, fail stores one SyntaxError, drops the
 * facts gathered since the innermost statement began, and throws Stop, which parseProgram catches.
 * NestingGuard caps recursion depth and stops the same way, recording nestingTooDeep instead. Each
 * expression method returns a Value, so the caller decides whether a name is read, written or
 * called.
 */
#include "check/CodeParser.h"

#include "check/TextPositions.h"

#include <algorithm>

namespace coglang {

namespace {

// Returns 0 for any token that is not a binary operator, and callers take 0 to mean the operator
// chain ends there. A higher number binds tighter: in a || b && c == d, "==" (6) groups before
// "&&" (2), which groups before "||" (1). Assignment and comma also get 0, so they are handled
// outside binaryOperators.
int binaryPrecedence(const CodeToken& token)
{
    if (token.kind != CodeTokenKind::Operator)
        return 0;
    switch (token.op) {
    case Op::Or: return 1;
    case Op::And: return 2;
    case Op::BitOr: return 3;
    case Op::BitXor: return 4;
    case Op::BitAnd: return 5;
    case Op::Equal:
    case Op::NotEqual: return 6;
    case Op::Less:
    case Op::Greater:
    case Op::LessEqual:
    case Op::GreaterEqual: return 7;
    case Op::Plus:
    case Op::Minus: return 8;
    case Op::Star:
    case Op::Slash:
    case Op::Percent: return 9;
    default: return 0;
    }
}

// Suffix added to the end of every syntax error message.
const QString rejected = QStringLiteral(": the engine rejects the script.");

// What the parser was looking for when it met a token it cannot use.
enum class Expected { Statement, Value, Semicolon, Closing, OpenParen, While, LabelName };

// Moves the cursor pos_ forward through the token list and writes into out_. The text, tokens and
// output are held by reference, so they must outlive the parser.
class Parser {
public:
    Parser(QStringView text, const ScannedCode& scanned, int codeKeywordStart, ParsedCode& out)
        : text_(text)
        , tokens_(scanned.tokens)
        , scanned_(scanned)
        , codeKeywordStart_(codeKeywordStart)
        , out_(out)
    {
    }

    void parseProgram()
    {
        // Any Stop thrown by fail or NestingGuard ends parsing here. out_ keeps what was gathered
        // before the error.
        try {
            if (atEnd())
                fail(QStringLiteral("The code section holds no statement") + rejected);
            while (!atEnd())
                statement();
        } catch (const Stop&) {
        }
    }

private:
    // Carries nothing, because the reason for stopping is already stored in out_.
    struct Stop {};

    // What an expression left for its surroundings to decide.
    struct Value {
        // Every token index in a Value uses -1 for none. A default Value means the expression
        // leaves nothing for its surroundings to decide.
        int assignmentAt = -1; // token of the "=" when the expression is an assignment
        int pendingName = -1;  // token of a name that is read unless "=" stores to it
        bool indexed = false;  // the name carries an index: name[i]
        int callee = -1;       // token of the called name when the expression is one call of a name
        int onlyName = -1;     // token of the name when the expression is that name or name[i] alone
    };

    // Both statement and assignment construct a guard. Deeply nested blocks, parentheses and
    // right-nested assignments therefore all count toward maximumNesting.
    class NestingGuard {
    public:
        explicit NestingGuard(Parser& parser)
            : parser_(parser)
        {
            // When the limit is passed, the span of the current token is stored as nestingTooDeep
            // and parsing stops without setting syntaxError.
            if (++parser_.depth_ > maximumNesting) {
                parser_.out_.nestingTooDeep = parser_.spanOf(parser_.pos_);
                throw Stop();
            }
        }
        ~NestingGuard() { --parser_.depth_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Parser& parser_;
    };

    bool atEnd() const { return pos_ >= tokens_.size(); }
    const CodeToken& current() const { return tokens_.at(pos_); }
    bool atOp(Op op) const { return !atEnd() && current().kind == CodeTokenKind::Operator && current().op == op; }
    bool atKeyword(Keyword keyword) const
    {
        return !atEnd() && current().kind == CodeTokenKind::Keyword && current().keyword == keyword;
    }
    // Checks bounds, so looking ahead past the last token gives false instead of an out-of-range
    // access.
    bool tokenIsOp(int index, Op op) const
    {
        return index < tokens_.size() && tokens_.at(index).kind == CodeTokenKind::Operator
            && tokens_.at(index).op == op;
    }
    QStringView textOf(int index) const { return text_.mid(tokens_.at(index).start, tokens_.at(index).length); }
    TextSpan spanOf(int index) const
    {
        // An index past the last token has no span of its own. The error is then placed on the
        // "end" keyword (3 characters), or else on the last non-blank character, or else on the
        // 4-character code keyword.
        if (index < tokens_.size())
            return {tokens_.at(index).start, tokens_.at(index).length};
        if (scanned_.endKeywordStart >= 0)
            return {scanned_.endKeywordStart, 3};
        for (int pos = int(text_.size()) - 1; pos >= 0; --pos) {
            if (!isCodeWhitespace(text_.at(pos)))
                return {pos, 1};
        }
        return {codeKeywordStart_, 4};
    }
    // Builds positions over the text up to and including the offset on every call. It is used only
    // while composing an error message.
    int lineOf(int offset) const { return TextPositions(text_.left(offset + 1)).lineOf(offset); }
    QString quoted(int index) const
    {
        // A string or vector literal can be long and span lines; its start is enough to find it.
        QString text = textOf(index).toString();
        const CodeTokenKind kind = tokens_.at(index).kind;
        const bool carriesQuotes = kind == CodeTokenKind::String || kind == CodeTokenKind::Vector;
        // Example: a 30-character name with no newline becomes its first 20 characters, trimmed,
        // plus "...". A string token with a newline at index 5 keeps only its first 5 characters.
        // String and Vector tokens are not wrapped in another pair of quotes.
        const int newline = int(text.indexOf(QLatin1Char('\n')));
        if (text.size() > 24 || newline >= 0)
            text = text.left(newline >= 0 ? qMin(newline, 20) : 20).trimmed() + QStringLiteral("...");
        return carriesQuotes ? text : QLatin1Char('"') + text + QLatin1Char('"');
    }
    QString endDescription() const
    {
        return scanned_.endKeywordStart >= 0 ? QStringLiteral("\"end\"") : QStringLiteral("the end of the file");
    }

    [[noreturn]] void fail(const QString& message)
    {
        // The error is placed at the current token. fail is the only place that sets syntaxError,
        // and it always throws, so at most one syntax error is recorded.
        out_.syntaxError = SyntaxError{spanOf(pos_), message};
        forgetFactsFrom(statementStart_);
        throw Stop();
    }

    // What the statement with the error holds would only repeat the error in other words.
    void forgetFactsFrom(int offset)
    {
        // Keeps only the facts that start before offset. Calls, jumps and uses are judged by the
        // start of their name or keyword span. Because the offset is the innermost statement's
        // start, facts from enclosing statements survive: in "if (x) { a(); b(", the read of x and
        // the call a stay.
        const auto from = [offset](const TextSpan& span) { return span.start >= offset; };
        out_.calls.erase(std::remove_if(out_.calls.begin(), out_.calls.end(),
                             [&from](const CallSite& call) { return from(call.name); }),
            out_.calls.end());
        out_.jumps.erase(std::remove_if(out_.jumps.begin(), out_.jumps.end(),
                             [&from](const Jump& jump) { return from(jump.keyword); }),
            out_.jumps.end());
        out_.uses.erase(
            std::remove_if(out_.uses.begin(), out_.uses.end(), [&from](const NameUse& use) { return from(use.name); }),
            out_.uses.end());
        // The plain span lists are filtered with the same test.
        for (QVector<TextSpan>* spans : {&out_.labels, &out_.reads, &out_.writes, &out_.assignmentsUsedAsValues,
                 &out_.outermostReturns, &out_.outermostEnds})
            spans->erase(std::remove_if(spans->begin(), spans->end(), from), spans->end());
    }

    // opening is the index of the bracket token, so a message about a missing closing can name it
    // and its line.
    void expectOp(Op op, Expected expected, int opening = -1)
    {
        if (!atOp(op))
            unexpected(expected, opening);
        ++pos_;
    }

    // --- statements -------------------------------------------------------------------------

    // Whether the statement certainly ends the run it is part of: "return", "stop", "goto", and
    // blocks and if-else statements whose every way ends so.
    bool statement()
    {
        NestingGuard guard(*this);
        // The enclosing statement's start is saved and restored, so after a nested statement ends,
        // fail again discards from the outer statement's start.
        const int enclosingStatementStart = statementStart_;
        statementStart_ = spanOf(pos_).start;
        // statementDepth_ is 1 only for statements directly in the code section. Labels before a
        // statement do not change it.
        ++statementDepth_;
        const bool ends = statementBody();
        --statementDepth_;
        statementStart_ = enclosingStatementStart;
        return ends;
    }

    bool statementBody()
    {
        // A name followed by ":" is a label, and several labels may precede one statement. For
        // example, "a: b: x = 1;" records both a and b. A label at the end or right before "}"
        // fails.
        while (!atEnd() && current().kind == CodeTokenKind::Name && tokenIsOp(pos_ + 1, Op::Colon)) {
            const int label = pos_;
            out_.labels.append(spanOf(label));
            pos_ += 2;
            if (atEnd() || atOp(Op::CloseBrace)) {
                fail(QStringLiteral("Label \"%1:\" must be followed by a statement").arg(textOf(label)) + rejected);
            }
        }
        if (atEnd())
            unexpected(Expected::Statement);
        const CodeToken& token = current();
        // Taken after the labels, so outermostEnds points at the ending statement itself and not
        // at its label.
        const TextSpan afterLabels = spanOf(pos_);
        bool ends = false;
        if (token.kind == CodeTokenKind::Operator && token.op == Op::OpenBrace) {
            ends = block();
        } else if (token.kind == CodeTokenKind::Operator && token.op == Op::Semicolon) {
            ++pos_;
        } else if (token.kind == CodeTokenKind::Keyword) {
            ends = keywordStatement();
        } else {
            expressionStatement();
        }
        if (ends && statementDepth_ == 1)
            out_.outermostEnds.append(afterLabels);
        return ends;
    }

    void expressionStatement()
    {
        const int first = pos_;
        if (!startsValue())
            unexpected(Expected::Statement);
        expression(false);
        // Only a statement whose first token is the name "switch", in any case, and that is not
        // followed by ";" gets this message. For example, "switch (x) {" parses as a call and then
        // finds "{".
        if (!atOp(Op::Semicolon) && tokens_.at(first).kind == CodeTokenKind::Name
            && textOf(first).compare(QLatin1String("switch"), Qt::CaseInsensitive) == 0) {
            fail(QStringLiteral("\"switch\" does not exist in cog") + rejected);
        }
        expectOp(Op::Semicolon, Expected::Semicolon);
    }

    bool block()
    {
        // ends becomes true if any statement in the block ends the run.
        const int opening = pos_++;
        bool ends = false;
        while (!atOp(Op::CloseBrace)) {
            if (atEnd())
                unexpected(Expected::Closing, opening);
            // statement() is called first, so every statement is still parsed after one that ends.
            // Written as ends || statement(), the rest of the block would be skipped.
            ends = statement() || ends;
        }
        ++pos_;
        return ends;
    }

    bool keywordStatement()
    {
        const int keywordToken = pos_;
        switch (current().keyword) {
        case Keyword::If: return ifStatement();
        // while returns false because its body may never run.
        case Keyword::While:
            ++pos_;
            condition(keywordToken);
            statement();
            return false;
        case Keyword::Do: {
            ++pos_;
            // do reports its body's result because the body runs at least once.
            const bool ends = statement();
            if (!atKeyword(Keyword::While))
                unexpected(Expected::While, keywordToken);
            ++pos_;
            // Passes the "while" token, so a missing "(" names "while".
            condition(pos_ - 1);
            expectOp(Op::Semicolon, Expected::Semicolon);
            return ends;
        }
        case Keyword::For: forStatement(); return false;
        case Keyword::Call:
        case Keyword::Goto:
            ++pos_;
            if (atEnd() || current().kind != CodeTokenKind::Name)
                unexpected(Expected::LabelName, keywordToken);
            // Records the keyword span, the label span, and whether the jump is a goto. Only goto
            // counts as ending the run; call returns false.
            out_.jumps.append({spanOf(keywordToken), spanOf(pos_), tokens_.at(keywordToken).keyword == Keyword::Goto});
            ++pos_;
            expectOp(Op::Semicolon, Expected::Semicolon);
            return tokens_.at(keywordToken).keyword == Keyword::Goto;
        case Keyword::Return:
        case Keyword::Stop:
            // Recorded at the top level before the value check, so it is also forgotten if that
            // check fails.
            if (statementDepth_ == 1)
                out_.outermostReturns.append(spanOf(keywordToken));
            ++pos_;
            if (!atOp(Op::Semicolon) && !atEnd() && startsValue()) {
                fail(QStringLiteral("%1 takes no value in cog").arg(quoted(keywordToken)) + rejected);
            }
            expectOp(Op::Semicolon, Expected::Semicolon);
            return true;
        // Keywords with no statement form land here. unexpected names break and continue, and
        // reports a stray else.
        default: unexpected(Expected::Statement);
        }
    }

    // Example: "if (a) return; else if (b) stop; else goto x;" gives true. Without the final else
    // the result is false, because one path falls through.
    bool ifStatement()
    {
        // An "else if" chain is followed in this loop rather than by nesting, however long it is.
        bool everyBranchEnds = true;
        for (;;) {
            // Consumes "if". On later rounds this is the "if" that follows "else".
            const int keywordToken = pos_++;
            condition(keywordToken);
            // statement() runs before the && so that every branch is parsed, even after one that
            // does not end.
            everyBranchEnds = statement() && everyBranchEnds;
            if (!atKeyword(Keyword::Else))
                return false;
            ++pos_;
            if (!atKeyword(Keyword::If))
                return statement() && everyBranchEnds;
        }
    }

    void condition(int keywordToken)
    {
        if (!atOp(Op::OpenParen))
            unexpected(Expected::OpenParen, keywordToken);
        const int opening = pos_++;
        // The condition's value is tested, so an assignment used as a condition, as in "if (a =
        // b)", is recorded in assignmentsUsedAsValues.
        expression(true);
        expectOp(Op::CloseParen, Expected::Closing, opening);
    }

    void forStatement()
    {
        const int keywordToken = pos_++;
        if (!atOp(Op::OpenParen))
            unexpected(Expected::OpenParen, keywordToken);
        const int opening = pos_++;
        // The first two parts may be empty and the third may not. The initialiser and step are
        // parsed with their values unused; the condition is parsed with its value used.
        if (!atOp(Op::Semicolon))
            expression(false);
        expectOp(Op::Semicolon, Expected::Semicolon);
        if (!atOp(Op::Semicolon))
            expression(true);
        expectOp(Op::Semicolon, Expected::Semicolon);
        if (atOp(Op::CloseParen)) {
            fail(
                QStringLiteral("The third part of \"for\" cannot be empty in cog (write a statement such as i = i + 1)")
                + rejected);
        }
        expression(false);
        expectOp(Op::CloseParen, Expected::Closing, opening);
        statement();
    }

    // --- expressions ------------------------------------------------------------------------

    bool startsValue() const
    {
        if (atEnd())
            return false;
        const CodeToken& token = current();
        // Besides names and literals, only "(", unary "-" and "!" can start a value. "+" cannot,
        // and unexpected reports that case by name.
        switch (token.kind) {
        case CodeTokenKind::Name:
        case CodeTokenKind::Integer:
        case CodeTokenKind::Float:
        case CodeTokenKind::String:
        case CodeTokenKind::Vector: return true;
        case CodeTokenKind::Operator: return token.op == Op::OpenParen || token.op == Op::Minus || token.op == Op::Not;
        default: return false;
        }
    }

    void noteUsed(const Value& value)
    {
        // Only an expression that is an assignment carries assignmentAt. For example, in "x = (y =
        // 1)" the inner "=" is recorded.
        if (value.assignmentAt >= 0)
            out_.assignmentsUsedAsValues.append(spanOf(value.assignmentAt));
    }

    void readPending(const Value& value)
    {
        // A name stays pending until the caller knows it is not the target of "=". This is when it
        // becomes a read, with the use marked as no write and flagged as indexed if it carries an
        // index.
        if (value.pendingName < 0)
            return;
        out_.reads.append(spanOf(value.pendingName));
        out_.uses.append({spanOf(value.pendingName), false, value.indexed});
    }

    // A comma-separated list; its value is that of the last element.
    Value expression(bool valueUsed)
    {
        // The values of earlier elements are discarded. In "if (a = 1, b)", only b's value counts
        // as used, so the assignment to a is not recorded.
        Value value = assignment();
        while (atOp(Op::Comma)) {
            ++pos_;
            value = assignment();
        }
        if (valueUsed)
            noteUsed(value);
        return value;
    }

    // Recursion on the right side makes "=" right-associative. In "a = b = c", the value of "b =
    // c" is noted as used because it is stored into a.
    Value assignment()
    {
        NestingGuard guard(*this);
        const Value left = unary();
        if (atOp(Op::Assign)) {
            const int equals = pos_++;
            if (left.pendingName >= 0)
                out_.writes.append(spanOf(left.pendingName));
            noteUsed(left);
            noteUsed(assignment()); // the right side's value is what gets stored
            // The write use is appended after the right side is parsed, so reads in "x = x + 1"
            // come before the write in uses. The plain writes entry was appended before the right
            // side.
            if (left.pendingName >= 0)
                out_.uses.append({spanOf(left.pendingName), true, left.indexed});
            Value result;
            result.assignmentAt = equals;
            return result;
        }
        readPending(left);
        // With no binary operator following, the value passes through. onlyName then lets
        // describeArgument see a bare name argument, whose read has already been recorded.
        if (binaryPrecedence(atEnd() ? CodeToken() : current()) == 0) {
            Value result;
            result.assignmentAt = left.assignmentAt;
            result.callee = left.callee;
            result.onlyName = left.pendingName;
            return result;
        }
        noteUsed(left);
        // The left operand has been consumed by an operator, so the result carries nothing
        // further.
        binaryOperators(1);
        return {};
    }

    // Precedence climbing: the depth of this recursion is bounded by the number of levels.
    void binaryOperators(int minimumPrecedence)
    {
        // Example "a - b * c + d": "-" (8) is consumed and b is read. "*" (9) is higher, so a call
        // at 9 consumes "* c" and returns at "+". "+" (8) is not higher than 8, so the inner loop
        // breaks and the outer loop consumes "+ d". No tree is built; only reads and used
        // assignments are recorded.
        for (;;) {
            const int precedence = atEnd() ? 0 : binaryPrecedence(current());
            if (precedence == 0 || precedence < minimumPrecedence)
                return;
            ++pos_;
            const Value operand = unary();
            // Every operand of a binary operator is read, and any assignment it is counts as used.
            readPending(operand);
            noteUsed(operand);
            for (;;) {
                const int next = atEnd() ? 0 : binaryPrecedence(current());
                if (next <= precedence)
                    break;
                binaryOperators(next);
            }
        }
    }

    Value unary()
    {
        bool prefixed = false;
        // Any number of "-" and "!" prefixes is accepted. A prefixed operand is read and used, and
        // the result carries nothing, so "-f(x)" as an argument is not a VerbCall.
        while (atOp(Op::Minus) || atOp(Op::Not)) {
            ++pos_;
            prefixed = true;
        }
        Value value = postfix();
        if (!prefixed)
            return value;
        readPending(value);
        noteUsed(value);
        return {};
    }

    Value postfix()
    {
        Value value = primary();
        for (;;) {
            // The name stays pending with indexed set, so "a[i] = 1" records a write to a. The
            // index expression's value counts as used.
            if (atOp(Op::OpenBracket)) {
                const int opening = pos_++;
                noteUsed(value);
                expression(true);
                expectOp(Op::CloseBracket, Expected::Closing, opening);
                value.assignmentAt = -1;
                value.callee = -1;
                value.indexed = true;
            } else if (atOp(Op::OpenParen)) {
                const int opening = pos_++;
                noteUsed(value);
                // Only a plain, unindexed name becomes a recorded call. A name before an index, as
                // in "a[i](x)", is read instead.
                const bool namedCall = value.pendingName >= 0 && !value.indexed;
                if (!namedCall)
                    readPending(value);
                QVector<Argument> arguments;
                if (!atOp(Op::CloseParen)) {
                    for (;;) {
                        const int first = pos_;
                        // Arguments are parsed with assignment rather than expression, so commas
                        // separate arguments.
                        const Value argument = assignment();
                        noteUsed(argument);
                        arguments.append(describeArgument(first, argument));
                        if (!atOp(Op::Comma))
                            break;
                        ++pos_;
                    }
                }
                expectOp(Op::CloseParen, Expected::Closing, opening);
                const int callee = namedCall ? value.pendingName : -1;
                // The call is appended after its arguments are parsed, so "f(g(x))" records g
                // before f.
                if (namedCall)
                    out_.calls.append({spanOf(callee), arguments});
                // After a call, only callee survives. "f(x) = 1" therefore records no write, and a
                // second call in "f(x)(y)" is not recorded.
                value = {};
                value.callee = callee;
            } else {
                return value;
            }
        }
    }

    // The argument that starts at token first and ends before the current token.
    Argument describeArgument(int first, const Value& value) const
    {
        Argument argument;
        const CodeToken& last = tokens_.at(pos_ - 1);
        // The span runs from the first token's start to the end of the last consumed token.
        argument.span = {tokens_.at(first).start, last.start + last.length - tokens_.at(first).start};
        // Name covers a bare name or name[i], since indexing keeps pendingName. VerbCall covers an
        // argument that is a whole call of a name, like g(x) in f(g(x)); "g(x) + 1" is not one. A
        // single literal token gives Number, String or Vector. Anything else keeps Argument's
        // default form.
        if (value.onlyName == first) {
            argument.form = ArgumentForm::Name;
            argument.name = spanOf(first);
        } else if (value.callee == first) {
            argument.form = ArgumentForm::VerbCall;
            argument.name = spanOf(first);
        } else if (pos_ - first == 1) {
            switch (tokens_.at(first).kind) {
            case CodeTokenKind::Integer:
            case CodeTokenKind::Float: argument.form = ArgumentForm::Number; break;
            case CodeTokenKind::String: argument.form = ArgumentForm::String; break;
            case CodeTokenKind::Vector: argument.form = ArgumentForm::Vector; break;
            default: break;
            }
        }
        return argument;
    }

    Value primary()
    {
        if (!startsValue())
            unexpected(Expected::Value);
        const CodeToken& token = current();
        Value value;
        if (token.kind == CodeTokenKind::Name) {
            // Whether the name is read, written or called is left to the caller.
            value.pendingName = pos_++;
            return value;
        }
        // unary has already consumed "-" and "!", so this operator is always "(".
        if (token.kind == CodeTokenKind::Operator) { // "(" expression ")"
            const int opening = pos_++;
            // The inner value is not noted as used here. Only assignmentAt is passed up, so "(a =
            // b) + 1" records the assignment when the operator uses it. A name inside the
            // parentheses has already been read.
            value.assignmentAt = expression(false).assignmentAt;
            expectOp(Op::CloseParen, Expected::Closing, opening);
            return value;
        }
        ++pos_;
        return value;
    }

    // --- error messages ---------------------------------------------------------------------

    [[noreturn]] void unexpected(Expected expected, int related = -1)
    {
        // Every path ends in fail, which throws. The order is: tokens cog lacks (such as "x++"),
        // then a dropped "?" in this statement, then the end of input, then the case for what was
        // expected.
        if (const auto special = messageForForeignToken())
            fail(*special + rejected);
        if (droppedQuestionMarkInStatement())
            fail(QStringLiteral("\"?:\" does not exist in cog (the engine skips the \"?\")") + rejected);
        // At the end of input, a missing ";" still gets the line-based message from
        // missingSemicolon.
        if (atEnd() && expected == Expected::Semicolon)
            fail(missingSemicolon() + rejected);
        if (atEnd())
            fail(messageAtEnd(expected, related) + rejected);
        const QString found = quoted(pos_);
        switch (expected) {
        case Expected::Semicolon:
            // A ")" or "]" where ";" is expected means one closing too many, as in "f(x));".
            if (atOp(Op::CloseParen) || atOp(Op::CloseBracket))
                fail(unmatchedClosing() + rejected);
            fail(missingSemicolon() + rejected);
        case Expected::Closing: {
            // related is the index of the opening bracket token, recorded when the bracket was
            // consumed.
            const QString closing = closingFor(related);
            fail(QStringLiteral("Missing \"%1\" for the \"%2\" on line %3 (found %4)")
                     .arg(closing, textOf(related))
                     .arg(lineOf(tokens_.at(related).start))
                     .arg(found)
                + rejected);
        }
        case Expected::Value:
            if (atOp(Op::Plus))
                fail(QStringLiteral("A value cannot start with \"+\" in cog") + rejected);
            if (atOp(Op::CloseParen) || atOp(Op::Semicolon) || atOp(Op::Comma) || atOp(Op::CloseBracket))
                fail(QStringLiteral("A value is missing before %1").arg(found) + rejected);
            fail(QStringLiteral("%1 cannot stand here, a value is expected").arg(found) + rejected);
        case Expected::Statement:
            if (atOp(Op::CloseBrace) || atOp(Op::CloseParen) || atOp(Op::CloseBracket))
                fail(unmatchedClosing() + rejected);
            if (atKeyword(Keyword::Else))
                fail(QStringLiteral("\"else\" without a matching \"if\"") + rejected);
            fail(QStringLiteral("%1 cannot start a statement").arg(found) + rejected);
        case Expected::OpenParen:
            fail(QStringLiteral("%1 must be followed by \"(\" (found %2)").arg(quoted(related), found) + rejected);
        case Expected::While:
            fail(QStringLiteral("\"do\" must end with \"while (...);\" (found %1)").arg(found) + rejected);
        case Expected::LabelName:
            fail(QStringLiteral("%1 must be followed by a label name (found %2)").arg(quoted(related), found)
                + rejected);
        }
        // Reached only for an Expected value that has no case above.
        fail(QStringLiteral("Unexpected %1").arg(found) + rejected);
    }

    QString closingFor(int opening) const
    {
        switch (tokens_.at(opening).op) {
        case Op::OpenBracket: return QStringLiteral("]");
        case Op::OpenBrace: return QStringLiteral("}");
        // "(" and any other token give ")".
        default: return QStringLiteral(")");
        }
    }

    QString messageAtEnd(Expected expected, int related) const
    {
        // Used when the tokens run out before a bracket is closed. The message names the opening
        // bracket and its line.
        if (expected == Expected::Closing && related >= 0) {
            return QStringLiteral("The code ends at %1 before the \"%2\" that closes the \"%3\" on line %4")
                .arg(endDescription(), closingFor(related), textOf(related))
                .arg(lineOf(tokens_.at(related).start));
        }
        return QStringLiteral("The code ends at %1 in the middle of a statement").arg(endDescription());
    }

    QString missingSemicolon() const
    {
        // pos_ is at least 1 here, because a ";" is only expected after some token has been
        // consumed.
        const CodeToken& previous = tokens_.at(pos_ - 1);
        const int previousLine = lineOf(previous.start + previous.length - 1);
        // If the previous token ends on an earlier line, that line is blamed. For "x = 1" followed
        // by "y = 2;" on the next line, the error names the first line instead of "y".
        if (previousLine < lineOf(spanOf(pos_).start))
            return QStringLiteral("Missing \";\" at the end of line %1").arg(previousLine);
        if (atEnd())
            return QStringLiteral("Missing \";\" before %1").arg(endDescription());
        return QStringLiteral("Missing \";\" before %1").arg(quoted(pos_));
    }

    QString unmatchedClosing() const
    {
        // Callers call this only on a "}", "]" or ")" token, so its first character picks the
        // opening bracket.
        const QChar closing = textOf(pos_).front();
        const QChar opening = closing == QLatin1Char('}') ? QLatin1Char('{')
            : closing == QLatin1Char(']')                 ? QLatin1Char('[')
                                                          : QLatin1Char('(');
        return QStringLiteral("\"%1\" without a matching \"%2\"").arg(closing).arg(opening);
    }

    std::optional<QString> messageForForeignToken() const
    {
        if (atEnd())
            return std::nullopt;
        const CodeToken& token = current();
        const QString found = quoted(pos_);
        if (token.kind == CodeTokenKind::Keyword) {
            if (token.keyword == Keyword::Break || token.keyword == Keyword::Continue)
                return QStringLiteral("%1 does not exist in cog (jump to a label with goto instead)").arg(found);
            return std::nullopt;
        }
        if (token.kind != CodeTokenKind::Operator)
            return std::nullopt;
        const bool afterSlash =
            pos_ > 0 && tokenIsOp(pos_ - 1, Op::Slash) && tokens_.at(pos_ - 1).start + 1 == token.start;
        if ((token.op == Op::Slash && tokenIsOp(pos_ + 1, Op::Star) && tokens_.at(pos_ + 1).start == token.start + 1)
            || (token.op == Op::Star && afterSlash)) {
            return QStringLiteral("Block comments /* */ do not exist in cog (use // or #)");
        }
        switch (token.op) {
        case Op::Increment:
        case Op::Decrement:
            // The suggested operator is the first character of the token, so "++" suggests x = x +
            // 1.
            return QStringLiteral("%1 does not exist in cog (write x = x %2 1)").arg(found, textOf(pos_).left(1));
        case Op::CompoundAssign:
            // Dropping the last character gives the plain operator, so "+=" suggests x = x + y.
            return QStringLiteral("%1 does not exist in cog (write x = x %2 y)").arg(found, textOf(pos_).chopped(1));
        case Op::Tilde:
        case Op::Shift:
        case Op::Arrow: return QStringLiteral("%1 does not exist in cog").arg(found);
        case Op::Dot: return QStringLiteral("\".\" has no meaning in cog outside a number");
        default: return std::nullopt;
        }
    }

    // The engine drops a "?" without a word; "a ? b : c" then fails further on.
    bool droppedQuestionMarkInStatement() const
    {
        int statementStart = 0;
        // Walks back from the error to the nearest ";", "{" or "}" token and takes the offset
        // after it as the statement's start. If there is none, the search starts at 0.
        for (int i = qMin(pos_, int(tokens_.size())) - 1; i >= 0; --i) {
            const CodeToken& token = tokens_.at(i);
            if (token.kind == CodeTokenKind::Operator
                && (token.op == Op::Semicolon || token.op == Op::OpenBrace || token.op == Op::CloseBrace)) {
                statementStart = token.start + 1;
                break;
            }
        }
        const int errorAt = spanOf(pos_).start;
        // True only if a dropped character between the statement start and the error position is a
        // "?".
        for (int dropped : scanned_.droppedCharacters) {
            if (dropped >= statementStart && dropped < errorAt && text_.at(dropped) == QLatin1Char('?'))
                return true;
        }
        return false;
    }

    QStringView text_;
    const QVector<CodeToken>& tokens_;
    const ScannedCode& scanned_;
    int codeKeywordStart_;
    ParsedCode& out_;
    // Index of the next token to read. It equals tokens_.size() at the end.
    int pos_ = 0;
    // Raised and lowered only by NestingGuard.
    int depth_ = 0;
    // 1 while a top-level statement is being read, 0 between statements.
    int statementDepth_ = 0;
    int statementStart_ = 0; // offset of the innermost statement being read
};

}

// The result may be partial. After an error it holds the facts gathered before the failing
// statement, plus the error or nestingTooDeep. codeKeywordStart is used only to place an error
// when nothing else is left to point at.
ParsedCode parseCode(QStringView text, const ScannedCode& scanned, int codeKeywordStart)
{
    ParsedCode parsed;
    Parser(text, scanned, codeKeywordStart, parsed).parseProgram();
    return parsed;
}

}
