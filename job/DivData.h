// The job of one command run: its selection sets. The stages, object lists
// and work items join it with the boundary job.
#pragma once
#include "ed/adscodes.h"

class CDivData {
public:
    CDivData();
    ~CDivData();
    CDivData(const CDivData&) = delete;
    CDivData& operator=(const CDivData&) = delete;

    // Prompts for the objects; RESULT_OK when at least one was selected.
    int SelectObjects();

    ads_name m_PickfirstSet = {0, 0};
    ads_name m_SelectionSet = {0, 0};
};

resbuf* SelectionKeywordCallback(const wchar_t* keyword);
