// libFuzzer target for the password vault file: any bytes as PasswordVault.txt must open or be
// refused cleanly (never crash, never spend more than the accepted key derivation), and a
// wrong password never opens a vault in the current form.
#include "main/service/PasswordVault.h"

#include <cstdint>
#include <cstdlib>

using namespace dv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const VaultOpenResult result = openVaultBytes(bytes, QStringLiteral("0123abcd"));
    if (result.status == VaultStatus::Opened && !result.legacy)
        std::abort();   // authenticated encryption: random bytes never verify
    if (result.status != VaultStatus::Opened && !result.text.isEmpty())
        std::abort();
    return 0;
}
