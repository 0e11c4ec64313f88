#include "SqlRewrite.h"

#include <QRegularExpression>
#include <vector>

namespace {
struct Token {
    enum Kind { Word, Number, Quoted, Space, Other } kind;
    QString text;
};

// Splits the statement so that string literals, quoted and bracketed names
// are single tokens that no rewrite looks into.
std::vector<Token> Tokenize(const QString& sql)
{
    std::vector<Token> tokens;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        int j = i + 1;
        Token::Kind kind = Token::Other;
        // A quote or bracket that is never closed runs to the end of the text as one token.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            while (j < n) {
                if (sql[j] == close) {
                    // Doubling counts for quotes only: 'it''s' is one token, while a bracketed
                    // name ends at its first closing bracket.
                    if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                        j += 2; // doubled quote inside the literal
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            kind = Token::Quoted;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
                ++j;
            kind = Token::Word;
        } else if (c.isDigit()) {
            while (j < n && (sql[j].isDigit() || sql[j] == QLatin1Char('.')))
                ++j;
            kind = Token::Number;
        } else if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            kind = Token::Space;
        }
        // j starts one past i, so each pass takes at least one character and the loop ends.
        tokens.push_back({kind, sql.mid(i, j - i)});
        i = j;
    }
    return tokens;
}

bool Is(const Token& t, const char* word)
{
    // Quoted tokens never match, so a name already written as [Table] is not bracketed twice.
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Index of the next non-blank token after i, or -1.
int NextSolid(const std::vector<Token>& tokens, int i)
{
    for (int k = i + 1; k < static_cast<int>(tokens.size()); ++k)
        if (tokens[k].kind != Token::Space)
            return k;
    return -1;
}

int PrevSolid(const std::vector<Token>& tokens, int i)
{
    for (int k = i - 1; k >= 0; --k)
        if (tokens[k].kind != Token::Space)
            return k;
    return -1;
}
} // namespace

QString RewriteJetSql(const QString& sql)
{
    // Most statements hold none of the words a rewrite is about: they are
    // not taken apart.
    if (!sql.contains(QLatin1String("TOP"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("TABLE"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("GROUP"), Qt::CaseInsensitive))
        return sql;
    // A name such as Desktop passes the substring test too; that costs a split but changes
    // nothing.
    std::vector<Token> tokens = Tokenize(sql);
    QString limit;
    const int count = static_cast<int>(tokens.size());

    for (int i = 0; i < count; ++i) {
        Token& t = tokens[i];
        if (t.kind != Token::Word)
            continue;
        // SELECT [DISTINCT|ALL] TOP n of the outermost statement.
        if (Is(t, "TOP") && limit.isEmpty()) {
            const int prev = PrevSolid(tokens, i);
            int first = prev;
            if (prev >= 0 && (Is(tokens[prev], "DISTINCT") || Is(tokens[prev], "ALL")))
                first = PrevSolid(tokens, prev);
            const int num = NextSolid(tokens, i);
            // Nothing solid may stand before SELECT, so a TOP in a subquery stays as it is, and so
            // does a column called top with no number after it.
            if (first >= 0 && Is(tokens[first], "SELECT") && PrevSolid(tokens, first) < 0 && num >= 0 &&
                tokens[num].kind == Token::Number) {
                // "SELECT TOP 10 * FROM t;" keeps 10 here, blanks everything from TOP to the space
                // after 10, and ends as "SELECT * FROM t LIMIT 10".
                limit = tokens[num].text;
                for (int k = i; k <= num; ++k)
                    tokens[k].text.clear();
                // Drop one blank after the number so that the text stays tidy.
                if (num + 1 < count && tokens[num + 1].kind == Token::Space)
                    tokens[num + 1].text.clear();
                continue;
            }
        }
        // Reserved words used as plain names.
        if (Is(t, "TABLE")) {
            const int prev = PrevSolid(tokens, i);
            // "DROP TABLE x" is left alone, while "x.Table" becomes "x.[Table]" because a dot
            // comes before the word.
            const bool keyword =
                prev >= 0 && (Is(tokens[prev], "CREATE") || Is(tokens[prev], "DROP") || Is(tokens[prev], "ALTER") ||
                              Is(tokens[prev], "TEMP") || Is(tokens[prev], "TEMPORARY"));
            if (!keyword)
                t.text = QLatin1Char('[') + t.text + QLatin1Char(']');
        } else if (Is(t, "GROUP")) {
            const int next = NextSolid(tokens, i);
            // In "GROUP BY Group" the first word is left alone; the second has nothing after it
            // and becomes [Group].
            if (next < 0 || !Is(tokens[next], "BY"))
                t.text = QLatin1Char('[') + t.text + QLatin1Char(']');
        }
    }

    QString out;
    for (const Token& t : tokens)
        out += t.text;
    if (!limit.isEmpty()) {
        int end = out.size();
        // LIMIT cannot follow the closing semicolon, so trailing blanks and semicolons are cut
        // first and not put back.
        while (end > 0 && (out[end - 1].isSpace() || out[end - 1] == QLatin1Char(';')))
            --end;
        out = out.left(end) + QStringLiteral(" LIMIT ") + limit;
    }
    return out;
}

QString RewriteJetSqlForServer(const QString& sql)
{
    std::vector<Token> tokens = Tokenize(RewriteJetSql(sql));
    const int count = static_cast<int>(tokens.size());
    for (int i = 0; i < count; ++i) {
        Token& t = tokens[i];
        if (t.kind == Token::Quoted) {
            const QChar open = t.text.front();
            if (open == QLatin1Char('[') || open == QLatin1Char('`') || open == QLatin1Char('"')) {
                const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
                const bool closed = t.text.size() > 1 && t.text.back() == close;
                QString name = t.text.mid(1, closed ? t.text.size() - 2 : -1);
                if (open == QLatin1Char('"'))
                    name.replace(QLatin1String("\"\""), QLatin1String("\""));
                name = name.toLower();
                name.replace(QLatin1Char('"'), QLatin1String("\"\""));
                t.text = QLatin1Char('"') + name + QLatin1Char('"');
            }
            continue;
        }
        if (t.kind != Token::Word)
            continue;
        if (Is(t, "USER")) {
            t.text = QStringLiteral("\"user\"");
        } else if (Is(t, "INSTR")) {
            const int next = NextSolid(tokens, i);
            if (next >= 0 && tokens[next].text == QLatin1String("("))
                t.text = QStringLiteral("strpos");
        } else if (Is(t, "IFNULL")) {
            t.text = QStringLiteral("coalesce");
        } else if (Is(t, "X") && i + 1 < count && tokens[i + 1].kind == Token::Quoted &&
                   tokens[i + 1].text.startsWith(QLatin1Char('\''))) {
            const QString hex = tokens[i + 1].text.mid(1, tokens[i + 1].text.size() - 2);
            t.text.clear();
            tokens[i + 1].text = QStringLiteral("'\\x%1'::bytea").arg(hex);
        }
    }
    QString out;
    for (const Token& t : tokens)
        out += t.text;
    return out;
}

// Gives only the inside of a literal: it's becomes it''s, and the enclosing quotes are left to the
// caller.
QString SqlQuote(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}
