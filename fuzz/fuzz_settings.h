// The command-run context of the settings fuzzers, made once per process with
// its settings folder in the scratch folder, and what every valid record holds.
#pragma once
#include "frame/AppContext.h"
#include "frame/Globals.h"
#include "frame/SettingsData.h"
#include "fuzz_scratch.h"
#include "win/hostwin.h"

inline CAppContext& FuzzContext()
{
    static CAppContext* context = [] {
        ScratchFolder();
        g_hInstance = GetModuleHandleW(nullptr);
        return new CAppContext();
    }();
    return *context;
}

// Values within their limits, modes among the known ones, no reserved text.
inline bool HoldsOnlyValidValues(const CSettingsData& s)
{
    CSettingsData known(s);
    KeepKnownModes(known);
    return IsValidTolerance(s.m_custom_tol_value) && IsValidPolylineWidth(s.m_polyline_width) &&
           IsValidColorValue(s.m_favorite_color_value) && IsValidLayerName(s.m_favorite_layer_name) &&
           known.m_tolerance_mode == s.m_tolerance_mode && known.m_color_mode == s.m_color_mode &&
           known.m_layer_mode == s.m_layer_mode && known.m_output_kind == s.m_output_kind &&
           known.m_spline_mode == s.m_spline_mode && s.m_reserved1.empty() && s.m_reserved2.empty();
}
