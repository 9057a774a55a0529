// The host family the module is built for and the running host's release.
#pragma once
#include <deque>
#include <string>

// Indexed by host kind: 0 AutoCAD, 1 BricsCAD.
extern const std::wstring g_HostTag[2];
// The oldest release of each family for this build, "major-minor".
extern const std::wstring g_MinHostRelease[2];

class HostVersion {
public:
    HostVersion() = default;
    HostVersion(unsigned kind, unsigned major, unsigned minor) : m_Kind(kind), m_Major(major), m_Minor(minor) {}
    ~HostVersion() {}

    bool IsAutoCAD() const { return m_Kind == 0; }
    unsigned GetMajor() const { return m_Major; }
    // Same kind and a release at least the other's (BricsCAD: by major alone).
    bool IsAtLeast(const HostVersion& other) const;

    unsigned m_Kind = 0;
    unsigned m_Major = 0;
    unsigned m_Minor = 0;
};

HostVersion GetBuildHostVersion();
// Kind, major and minor of a text such as "ARX-18-0"; RESULT_OK always.
// A text with fewer than three pieces or a piece that is no number leaves `parts` empty.
int SplitHostVersionText(const std::wstring& text, std::deque<unsigned>& parts);
// Major and minor of the running host from ACADVER (AutoCAD) or _VERNUM
// (BricsCAD); RESULT_OK always. Runs on worker threads: nothing escapes.
int ReadHostVersion(HostVersion& version);
std::wstring GetHostName(const HostVersion& version);
