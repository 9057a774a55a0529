/*
 * Builds one line from a modal dialog's caption and changed labels under the window lock, then
 * passes it to the host's callback under a separate lock, so the two are never held together here.
 */
#include "win/liveline.h"

#include "win/hostwin.h"
#include "win/windowstate.h"
#include "base/text.h"

#include <map>
#include <mutex>

namespace {

std::mutex& SinkMutex()
{
    static std::mutex m;
    return m;
}

std::function<void(const std::wstring&)>& Sink()
{
    static std::function<void(const std::wstring&)> sink;
    return sink;
}

void Show(const std::wstring& line)
{
    // Held during the callback, which therefore must not call SetLiveLabels.
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink())
        Sink()(line);
}

}  // namespace

namespace cadhost {

void SetLiveLabels(std::function<void(const std::wstring&)> show)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(show);
}

}  // namespace cadhost

namespace winimpl {

void LiveLabelChanged(HWND dialog)
{
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        // Saves the window scan when nobody listens; Show checks again, since the callback may go
        // meanwhile.
        if (!Sink())
            return;
    }
    std::wstring line;
    {
        std::lock_guard<std::mutex> lock(WindowMutex());
        Window* d = Lookup(dialog);
        if (!d || !d->dialog || !d->dialog->modal)
            return;
        // Orders labels by control id; of several sharing an id, the last one visited stays.
        std::map<UINT_PTR, std::wstring> labels;
        for (Window* w : AllWindows())
            if (w->parent == dialog && w->visible && w->textChanges > 0 && !w->text.empty() &&
                cadhost::EqualNoCase(w->className, L"Static"))
                labels[w->id] = w->text;
        line = d->text;
        for (const auto& label : labels)
            line += L" | " + label.second;
    }
    Show(line);
}

void LiveLabelsEnded() { Show(std::wstring()); }

}  // namespace winimpl
