#pragma once

#include <QString>

class Program;

// The one road by which outcomes reach the user: a plain message in the status bar of the main
// window chosen by ViewStyle, kept in the Message History; or an error shown as ErrorStyle says.
class Status {
public:
    explicit Status(Program& program) : program_(program) {}

    void ShowStatus(const QString& message);
    void ShowError(const QString& detail);

    // The error text for a detail, with the prefix ErrorContent chooses.
    QString errorText(const QString& detail) const;

private:
    Program& program_;
};
