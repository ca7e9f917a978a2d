#pragma once
// Command line of vantrel-shot:
//   vantrel-shot <screen-name> <out.png> [--lang cn|en] [--size WxH]
//   vantrel-shot --list

#include <QSize>
#include <QString>
#include <QStringList>

struct SShotOptions {
    bool bList = false;
    QString strScreen;
    QString strOut;
    int iLang = 2;   // 1 English, 2 Chinese (the program's default language)
    QSize size;      // invalid: the screen's own size
};

// 0 and the options on success; otherwise 1 and a message for the user in strError.
int ParseShotOptions(const QStringList& args, SShotOptions& opt, QString& strError);
