/*
 * Answers lookups against the skin image table, which is compiled in from an included row list.
 * Rows are found by exact file name plus a folder match that tolerates either separator and a
 * missing trailing one. Frame counts come from the matching row, from the largest count among rows
 * sharing a name, or from a full path whose language folder is skipped before matching.
 */
#include "skin/SkinTable.h"

#include <cstring>

#include "skin/SkinPaths.h"

namespace {

constexpr SkinImageRow kRows[] = {
#include "skin/SkinTable.inc"
};

bool _is_separator(char c) { return c == '\\' || c == '/'; }

// Folder names compare with either separator and with or without the trailing one.
bool _same_folder(const char* pszA, const char* pszB) {
  // Trailing separators are trimmed first, so "2-preview/2_camera_ctrl" matches
  // "2-preview\2_camera_ctrl\", and "" matches "\".
  size_t nA = std::strlen(pszA);
  size_t nB = std::strlen(pszB);
  while (nA > 0 && _is_separator(pszA[nA - 1])) {
    --nA;
  }
  while (nB > 0 && _is_separator(pszB[nB - 1])) {
    --nB;
  }
  if (nA != nB) {
    return false;
  }
  for (size_t i = 0; i < nA; ++i) {
    const bool bSepA = _is_separator(pszA[i]);
    const bool bSepB = _is_separator(pszB[i]);
    if (bSepA != bSepB || (!bSepA && pszA[i] != pszB[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool SkinImageRow::InLanguageFolder(int iLanguage) const {
  switch (m_eLang) {
    case SkinLang::Cn:
      return iLanguage == kLanguageChinese;
    case SkinLang::En:
    case SkinLang::EnFixed:
      return iLanguage == kLanguageEnglish;
    case SkinLang::CnEn:
      // A CnEn row exists in both folders; any language value other than 1 or 2 matches no row.
      return iLanguage == kLanguageEnglish || iLanguage == kLanguageChinese;
  }
  return false;
}

const char* SkinImageRow::Caption(int iLanguage) const {
  if (!InLanguageFolder(iLanguage)) {
    return nullptr;
  }
  // Only 1 or 2 can reach here, so 2 gets the Chinese caption.
  return iLanguage == kLanguageEnglish ? m_pszCaptionEn : m_pszCaptionCn;
}

std::span<const SkinImageRow> SkinRows() { return kRows; }

const SkinImageRow* SkinFind(const char* pszFolder, const char* pszName) {
  if (pszName == nullptr) {
    return nullptr;
  }
  // A null folder is treated as the root folder "".
  const char* pszDir = pszFolder != nullptr ? pszFolder : "";
  // A linear scan; the first row in table order that matches wins.
  for (const SkinImageRow& row : kRows) {
    if (std::strcmp(row.m_pszName, pszName) == 0 && _same_folder(row.m_pszFolder, pszDir)) {
      return &row;
    }
  }
  return nullptr;
}

int SkinFrames(const char* pszFileName) {
  if (pszFileName == nullptr) {
    return 1;
  }
  int iFrames = 1;
  for (const SkinImageRow& row : kRows) {
    // Keeps the largest count among all rows with this name, whatever their folder; it starts at
    // 1, so rows of 0 or 1 frames never lower it.
    if (row.m_iFrames > iFrames && std::strcmp(row.m_pszName, pszFileName) == 0) {
      iFrames = row.m_iFrames;
    }
  }
  return iFrames;
}

int SkinFrames(const char* pszFolder, const char* pszFileName) {
  const SkinImageRow* pRow = SkinFind(pszFolder, pszFileName);
  return pRow != nullptr ? pRow->m_iFrames : 1;
}

int SkinFramesForPath(const std::string& strPath) {
  const size_t nNameStart = strPath.find_last_of("\\/");
  const std::string strName =
      nNameStart == std::string::npos ? strPath : strPath.substr(nNameStart + 1);
  if (nNameStart != std::string::npos) {
    // Locate the "img3" folder, then skip the language folder after it.
    size_t nPos = 0;
    while ((nPos = strPath.find("img3", nPos)) != std::string::npos) {
      // Requiring a separator or the start of the path before "img3" keeps a folder such as
      // "ximg3" from matching.
      const bool bStarts = nPos == 0 || _is_separator(strPath[nPos - 1]);
      const size_t nLang = nPos + 4;
      // The language folder must be exactly two characters between separators; which two is not
      // checked.
      if (bStarts && nLang + 3 < strPath.size() && _is_separator(strPath[nLang]) &&
          _is_separator(strPath[nLang + 3]) && nLang + 4 <= nNameStart + 1) {
        // In the example, nLang is 4, and the folder runs from index 8 through the last separator,
        // giving "2-preview\2_camera_ctrl\"; for "img3\en\logo.png" it is "", the root.
        const std::string strFolder = strPath.substr(nLang + 4, nNameStart + 1 - (nLang + 4));
        if (const SkinImageRow* pRow = SkinFind(strFolder.c_str(), strName.c_str())) {
          return pRow->m_iFrames;
        }
        // Only the first well-formed "img3" is tried; with no row there, the lookup falls back to
        // the name alone.
        break;
      }
      nPos += 4;
    }
  }
  return SkinFrames(strName.c_str());
}
