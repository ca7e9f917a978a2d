#pragma once
// Named screens for the screenshot tool: a factory builds one top-level window in a language
// (1 English, 2 Chinese). Screens register themselves, typically from a static initialiser.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWnd;

using ScreenFactory = std::function<std::unique_ptr<CWnd>(int iLang)>;

bool RegisterScreen(const std::string& strName, ScreenFactory factory);   // false: name taken or empty
std::unique_ptr<CWnd> CreateScreen(const std::string& strName, int iLang);   // null: unknown name
std::vector<std::string> ListScreens();   // sorted
