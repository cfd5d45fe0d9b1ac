// The step log of one operation, for the diagnosis mail after a reported error. Each
// operation owns its trace and hands it to the error report, so an operation on a worker and
// one in the window never write the same text.
#pragma once

#include <QString>

namespace dv {

class ProcessTrace {
public:
    static constexpr int kMaxLength = 32750;

    ProcessTrace() = default;
    explicit ProcessTrace(const QString &firstStep) { start(firstStep); }

    // Empties the trace and, when a tag is given, records it as the first step.
    void start(const QString &tag = QString());
    // Puts tag + CR LF in front of the trace and keeps its first kMaxLength characters.
    void add(const QString &tag);
    void clear() { m_text.clear(); }

    // Newest step first.
    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // The mail's body starts with a heading line put in front of the steps.
    void prepend(const QString &line) { m_text.prepend(line); }

private:
    QString m_text;
};

} // namespace dv
