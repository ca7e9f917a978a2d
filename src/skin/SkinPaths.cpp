/*
 * Keeps the process-wide language in one atomic integer and builds skin picture paths from it.
 * Every path is "img3\" plus a two-letter language folder plus the caller's folder and file name,
 * joined with no separator added between them.
 */
#include "skin/SkinPaths.h"

#include <atomic>
#include <cstring>

namespace {

// Relaxed ordering is enough because the value is a lone integer that orders no other data.
std::atomic<int> g_iLanguage{kLanguageChinese};

void _append(std::string& strOut, const char* psz) {
  if (psz != nullptr) {
    strOut += psz;
  }
}

}  // namespace

int GetLanguage() { return g_iLanguage.load(std::memory_order_relaxed); }

void SetLanguage(int iLanguage) {
  // Clamps to the two known values, so 0 or 7 stores Chinese.
  g_iLanguage.store(iLanguage == kLanguageEnglish ? kLanguageEnglish : kLanguageChinese,
                    std::memory_order_relaxed);
}

int LanguageFromSetting(const char* pszValue) {
  // The comparison is exact and case-sensitive: "EN" or "en " give Chinese.
  if (pszValue != nullptr && std::strcmp(pszValue, "en") == 0) {
    return kLanguageEnglish;
  }
  return kLanguageChinese;
}

const char* SkinLanguageFolder(int iLanguage) {
  return iLanguage == kLanguageEnglish ? "en\\" : "cn\\";
}

std::string SkinPathFor(int iLanguage, const char* pszScreenFolder, const char* pszFileName) {
  std::string strPath = "img3\\";
  strPath += SkinLanguageFolder(iLanguage);
  _append(strPath, pszScreenFolder);
  _append(strPath, pszFileName);
  return strPath;
}

std::string SkinPath(const char* pszScreenFolder, const char* pszFileName) {
  return SkinPathFor(GetLanguage(), pszScreenFolder, pszFileName);
}

std::string SkinCorePath(const char* pszFileName) {
  // Always the English core folder, whatever the language setting.
  std::string strPath = "img3\\en\\core\\";
  _append(strPath, pszFileName);
  return strPath;
}
