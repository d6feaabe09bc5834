#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Turns a fuzzer's bytes into the inputs a target needs.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : data_(data)
        , size_(size)
    {
    }

    bool empty() const { return offset_ >= size_; }

    int integer()
    {
        int value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | (offset_ < size_ ? data_[offset_++] : 0);
        return value;
    }

    // A text of up to maxLength UTF-16 code units taken two bytes each, so that every code unit,
    // surrogates and NUL included, can occur.
    QString text(int maxLength)
    {
        const int length = empty() ? 0 : data_[offset_++] % (maxLength + 1);
        QString result;
        for (int i = 0; i < length && offset_ + 1 < size_; ++i, offset_ += 2)
            result.append(QChar(char16_t(data_[offset_] | (data_[offset_ + 1] << 8))));
        return result;
    }

    // A text whose characters are single bytes, for inputs people type.
    QString latin1(int maxLength)
    {
        const int length = empty() ? 0 : data_[offset_++] % (maxLength + 1);
        const QByteArray bytes = rest().left(length);
        offset_ += size_t(bytes.size());
        return QString::fromLatin1(bytes);
    }

    QByteArray rest() const
    {
        return offset_ < size_ ? QByteArray(reinterpret_cast<const char*>(data_ + offset_), int(size_ - offset_))
                               : QByteArray();
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};
