#pragma once
// The status message shown for one firmware upgrade progress report of the camera library.
//
// English: "Status:{<status>};\nDetail:{<detail>};" where the detail is "write percent <n>%" for
// code 8 (n: the text's first byte as a signed 8-bit number) and the library's text otherwise.
// Chinese: "<status> \n" alone. Any language value other than 1 (English) is Chinese.

#include <QString>

// pszText: the library's text, read no further than kUpgradeTextMax bytes; null counts as empty.
QString UpgradeProgressMessage(int iLanguage, int iCode, const char* pszText);

constexpr int kUpgradeTextMax = 256;
