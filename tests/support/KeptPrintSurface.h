// A recording print surface that a window owns for its print job: what was printed is kept for
// the test when the window lets the surface go.
#pragma once

#include "platform/print/RecordingPrintSurface.h"

#include <QList>

namespace dv::testsupport {

class KeptPrintSurface : public print::RecordingPrintSurface {
public:
    explicit KeptPrintSurface(QList<print::PrintOp> *sink) : m_sink(sink) {}
    ~KeptPrintSurface() override { *m_sink = operations(); }

private:
    QList<print::PrintOp> *m_sink;
};

} // namespace dv::testsupport
