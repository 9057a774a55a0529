#include "job/DivData.h"

#include "ed/selection.h"

CDivData::CDivData()
{
    // The objects selected before the command started, if any.
    acedSSGet(L"_I", nullptr, nullptr, nullptr, m_PickfirstSet);
}

CDivData::~CDivData()
{
    acedSSFree(m_SelectionSet);
    acedSSFree(m_PickfirstSet);
}
