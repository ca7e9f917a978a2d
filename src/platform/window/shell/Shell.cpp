/*
 * Hands folders and programs to the desktop through Qt. Backslashes are turned into forward
 * slashes first, and each function returns 0 on success and 1 for empty input, a path that is not
 * a folder, or a failed request.
 */
#include "platform/window/shell/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

int OpenFolder(const QString& strPath)
{
    if (strPath.isEmpty())
        return 1;
    QString strLocal = strPath;
    strLocal.replace('\\', '/');
    if (!QFileInfo(strLocal).isDir())
        return 1;
    // The folder is opened as a file URL of its absolute path, so a relative path is resolved
    // against the current directory.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(strLocal).absolutePath())) ? 0 : 1;
}

int StartProcess(const QString& strProgram, const QStringList& args, const QString& strWorkDir)
{
    if (strProgram.isEmpty())
        return 1;
    QString strLocal = strProgram;
    strLocal.replace('\\', '/');
    // The program is started detached: it is neither waited for nor tracked, and only the start is
    // reported.
    return QProcess::startDetached(strLocal, args, strWorkDir) ? 0 : 1;
}
