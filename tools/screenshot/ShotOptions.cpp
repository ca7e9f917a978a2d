/*
 * Parses the screenshot tool's arguments in one pass. Options may appear anywhere, anything not
 * starting with "--" is kept as a positional, and the first error returns 1 with a message. With
 * --list the positionals are not checked; otherwise exactly two are required, the screen name and
 * the output file.
 */
#include "ShotOptions.h"

#include <QRegularExpression>

int ParseShotOptions(const QStringList& args, SShotOptions& opt, QString& strError)
{
    // Resets every field to its default, so nothing from an earlier parse survives.
    opt = SShotOptions{};
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--list")) {
            opt.bList = true;
        } else if (a == QStringLiteral("--lang")) {
            if (i + 1 >= args.size()) {
                strError = QStringLiteral("--lang needs cn or en");
                return 1;
            }
            const QString v = args[++i];
            // cn gives 2 and en gives 1, the values SShotOptions documents for iLang.
            if (v == QStringLiteral("cn"))
                opt.iLang = 2;
            else if (v == QStringLiteral("en"))
                opt.iLang = 1;
            else {
                strError = QStringLiteral("--lang must be cn or en, not ") + v;
                return 1;
            }
        } else if (a == QStringLiteral("--size")) {
            // Each side takes one to five digits and must then lie in 1..16384; with no next
            // argument the default match has no hit, and the error is reported.
            static const QRegularExpression re(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
            const QRegularExpressionMatch m = i + 1 < args.size() ? re.match(args[i + 1]) : QRegularExpressionMatch();
            if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1 ||
                m.captured(1).toInt() > 16384 || m.captured(2).toInt() > 16384) {
                strError = QStringLiteral("--size needs WxH, for example 1024x734");
                return 1;
            }
            opt.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
            // Skips the WxH value just consumed.
            ++i;
        } else if (a.startsWith(QStringLiteral("--"))) {
            strError = QStringLiteral("unknown option ") + a;
            return 1;
        } else {
            positional << a;
        }
    }
    if (opt.bList)
        return 0;
    if (positional.size() != 2) {
        strError = QStringLiteral("usage: vantrel-shot <screen-name> <out.png> [--lang cn|en] [--size WxH] | --list");
        return 1;
    }
    opt.strScreen = positional[0];
    opt.strOut = positional[1];
    return 0;
}
