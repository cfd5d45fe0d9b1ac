// Collects the audio layer's messages for the duration of a test.
#pragma once

#include "platform/audio/AudioReport.h"

#include <QStringList>
#include <mutex>

namespace dv::audio::test {

class ReportLog {
public:
    ReportLog()
    {
        setReporter([this](const QString &text, ReportKind) {
            std::lock_guard lock(m_mutex);
            m_texts << text;
        });
    }
    ~ReportLog() { setReporter({}); }
    QStringList texts() const
    {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_texts;
};

} // namespace dv::audio::test
