// The coded error box the engine and the stages show when a step fails in a
// way the user should report.
#pragma once
#include <string>

void ShowErrorBox(std::wstring text);
