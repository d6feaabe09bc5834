#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// What mirlet-check reads: each PATH as given, a folder replaced by its .cog files.
struct CogSource {
    QString name;               // as shown in the output
    QByteArray nativePath;      // the bytes that name the file on disk, whatever its name's encoding
    bool standardInput = false; // "-"
    QString problem;            // why the source cannot be read, found without reading it
};

// Folders are searched in all subfolders (symbolic links to folders are not followed, so a link
// loop cannot trap the search); their cogs come in the order of their paths, so that two runs on
// one folder print the same. Names are taken as the bytes they are on disk, so a cog whose name is
// not UTF-8 is found and read like any other. A .cog entry that is no regular file, such as a link
// to nothing, is listed, and found out when it is read; a subfolder that cannot be listed is
// listed with its problem.
QVector<CogSource> collectCogSources(const QStringList& paths);
