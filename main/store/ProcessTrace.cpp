/*
 * Keeps steps newest first; add prepends each tag and cuts the trace to kMaxLength characters.
 */
#include "main/store/ProcessTrace.h"

namespace dv {

void ProcessTrace::start(const QString &tag)
{
    m_text.clear();
    if (!tag.isEmpty())
        add(tag);
}

void ProcessTrace::add(const QString &tag)
{
    m_text.prepend(tag + QStringLiteral("\r\n"));
    if (m_text.size() > kMaxLength)
        m_text.truncate(kMaxLength);
}

} // namespace dv
