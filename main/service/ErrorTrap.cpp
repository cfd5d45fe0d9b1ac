#include "main/service/ErrorTrap.h"

#include <exception>

namespace dv {

void ReportCurrentException()
{
    try {
        throw;
    } catch (const db::Error &e) {
        ShowStandardError(e.number(), e.description());
    } catch (const std::bad_alloc &) {
        ShowStandardError(kOutOfMemory, QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        ShowStandardError(kInvalidProcedureCall, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowStandardError(kInvalidProcedureCall, QStringLiteral("Unexpected error"));
    }
}

} // namespace dv
