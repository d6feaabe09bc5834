#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The verb table: 454 rows of a lower-case verb name and its syntax line, in 29 category runs.
// It is built into the program and read once.
class VerbTable {
public:
    struct Row {
        QString name;
        QString syntax;
    };
    struct Category {
        QString name;
        int count;
    };

    static const VerbTable& instance();

    int count() const { return int(rows_.size()); }
    // The name of a row; "" for an index outside the table.
    QString Getverb(int row) const;
    // The syntax line of a row, trailing blanks included; "" for an index outside the table.
    QString GetSyntax(int row) const;
    const QVector<Row>& rows() const { return rows_; }
    // Every row whose name is exactly this one (case-sensitive), in table order: three names
    // occur twice.
    QVector<int> rowsNamed(const QString& name) const;
    // The names of each category's run of rows, in category order and row order.
    QVector<QStringList> namesByCategory() const;

    // The Add Verb window's categories, in order; each takes the next run of rows.
    static const QVector<Category>& categories();

    // Rows of "name<TAB>syntax" lines.
    static QVector<Row> parse(const QByteArray& tsv);

private:
    VerbTable();

    QVector<Row> rows_;
};
