#pragma once
// The process-wide language setting and the skin image path scheme:
//   "img3\" + ("cn\" | "en\") + screen folder + file name.
// Paths keep the "\" separator; the picture loader turns it into "/". No Qt here.

#include <string>

constexpr int kLanguageEnglish = 1;
constexpr int kLanguageChinese = 2;

// 1 English, 2 Chinese. Set once at start-up, before any window is built; Chinese until then.
int GetLanguage();
// Any value other than 1 selects Chinese.
void SetLanguage(int iLanguage);

// Value of the "language" key: exactly "en" gives English, anything else (null included) Chinese.
int LanguageFromSetting(const char* pszValue);

// "cn\" or "en\" for a language value (anything but 1 is Chinese).
const char* SkinLanguageFolder(int iLanguage);

// Path of a picture in the current language's folder. Null arguments count as empty.
std::string SkinPath(const char* pszScreenFolder, const char* pszFileName);
// Same for an explicit language.
std::string SkinPathFor(int iLanguage, const char* pszScreenFolder, const char* pszFileName);
// Path of a language-independent picture: "img3\en\core\" + name.
std::string SkinCorePath(const char* pszFileName);
