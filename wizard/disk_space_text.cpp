#include "wizard/disk_space_text.h"

#include "base/bounded_copy.h"
#include "engine/decimal_text.h"

bool ComposeDiskSpaceText(uint32_t megabytes, wchar_t* out, size_t outUnits) {
    if (outUnits == 0) return false;
    char digits[12] = {};
    wchar_t figure[12] = {};
    AppendDecimal(digits, sizeof digits, megabytes);
    for (size_t i = 0; digits[i] != '\0'; ++i) figure[i] = wchar_t(digits[i]);
    const bool fits = JoinPath(out, outUnits, {L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有", figure, L"M的空间"});
    if (!fits) out[0] = L'\0';
    return fits;
}
