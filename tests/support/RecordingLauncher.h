#pragma once

#include "services/ProcessLauncher.h"

#include <QList>

// Records the programs the editor starts instead of starting them.
class RecordingLauncher : public ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString folder;
    };

    bool start(const QString& program, const QStringList& arguments, const QString& folder) override
    {
        starts.append({program, arguments, folder});
        return succeed;
    }

    QList<Start> starts;
    bool succeed = true;
};
