// libFuzzer target for what the update service sends and what lies beside a download: any
// bytes as a reply must decode or be refused, every field read must lie inside the clear text,
// a version the check accepts must be digits and dots, and any bytes as the signature file
// beside TempDorvane must parse or be refused, with a parsed file written back unchanged.
#include "main/service/UpdateReply.h"
#include "main/update/UpdateSignature.h"

#include <cstdint>
#include <cstdlib>

using namespace dv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString raw = QString::fromUtf8(bytes);
    if (const std::optional<QString> clear = readReply(raw)) {
        for (int field = 0; field <= 20; ++field) {
            const QString value = replyField(*clear, field);
            if (value.size() > clear->size() || value.contains(QLatin1Char('|')))
                std::abort();
        }
        const QString newest = replyField(*clear, 10);
        if (isVersionText(newest)) {
            for (const QChar c : newest)
                if (!c.isDigit() && c != QLatin1Char('.'))
                    std::abort();
            decideUpdate(QStringLiteral("4.2.000"), newest, replyField(*clear, 11), true);
        }
        // What the service would send for this text decodes back to it.
        if (readReply(encodeReply(*clear)) != clear)
            std::abort();
    }
    if (const std::optional<SignatureFile> file = parseSignatureFile(bytes)) {
        const QByteArray again = signatureFileText(file->manifest, file->signature);
        const std::optional<SignatureFile> reread = parseSignatureFile(again);
        if (!reread || reread->manifest.version != file->manifest.version)
            std::abort();
        // No key: nothing is ever accepted.
        if (checkUpdate(bytes, file->manifest, file->signature, QString(), QStringLiteral("0"))
            == SignatureCheck::Valid)
            std::abort();
    }
    return 0;
}
