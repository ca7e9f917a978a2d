#pragma once
// Handing things to the desktop: opening a folder in the file manager, starting a program.
// Both return 0 on success, 1 when the request could not be made.

#include <QString>
#include <QStringList>

int OpenFolder(const QString& strPath);
int StartProcess(const QString& strProgram, const QStringList& args = {}, const QString& strWorkDir = {});
