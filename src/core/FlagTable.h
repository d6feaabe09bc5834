#pragma once

#include <QString>
#include <QVector>

// The flag picker's descriptions: for each of 30 flag families, in list order, the bits that have
// a meaning in the game and what each means. Built into the program.
class FlagTable {
public:
    struct Bit {
        quint32 value;
        QString text;
    };
    struct Family {
        QString name;
        QVector<Bit> bits;
        // The bits the family has a description for.
        quint32 describedBits() const;
    };

    static const FlagTable& instance();

    const QVector<Family>& families() const { return families_; }
    // The family of a name, compared exactly; nullptr when none has it.
    const Family* family(const QString& name) const;

    // Rows of "family<TAB>0x400<TAB>text" lines, families in order of first appearance.
    static QVector<Family> parse(const QByteArray& tsv);

private:
    FlagTable();

    QVector<Family> families_;
};
