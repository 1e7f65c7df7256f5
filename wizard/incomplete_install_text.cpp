#include "wizard/incomplete_install_text.h"

#include "base/bounded_copy.h"
#include "engine/decimal_text.h"

namespace {

struct CauseWords {
    const wchar_t* cause;
    const wchar_t* remedy;
};

constexpr CauseWords kDiskFull = {L"磁盘空间不足", L"请释放磁盘空间后重新安装"};
constexpr CauseWords kInUse = {L"文件被占用或文件夹受保护", L"请关闭相关程序后重新安装"};
constexpr const wchar_t* kOtherRemedy = L"请重新运行安装程序";
constexpr CauseWords kOtherProduct = {L"安装文件夹中已有其他程序的文件", L"请选择其他安装文件夹"};

// The first line's words after "安装未完成：" for each stop.
const wchar_t* StopHeading(InstallStop stop) {
    switch (stop) {
        case InstallStop::InTheWay: return L"属于其他程序";
        case InstallStop::CannotReplace: return L"无法替换";
        case InstallStop::Registration: return L"无法写入注册表";
        case InstallStop::UninstallData: return L"无法写入卸载信息";
        case InstallStop::WorkFolder: return L"无法创建临时文件夹";
        case InstallStop::None: break;
    }
    return L"";
}

// Null stands for a code without words of its own, so callers test for it before reading either
// field.
const CauseWords* WordsFor(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return &kDiskFull;
        // Access denied can come from a file in use or a protected folder, so it shares the words
        // that name both.
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return &kInUse;
        default: return nullptr;
    }
}

}  // namespace

const wchar_t* IncompleteInstallCause(DWORD error) {
    const CauseWords* words = WordsFor(error);
    return words ? words->cause : nullptr;
}

bool ComposeIncompleteInstallText(const wchar_t* folder, uint32_t filesNotWritten, DWORD error, wchar_t* out,
                                  size_t outUnits) {
    if (outUnits == 0) return false;
    const CauseWords* words = WordsFor(error);
    wchar_t count[kDecimalUnits];
    wchar_t code[kDecimalUnits];
    FormatDecimal(filesNotWritten, count);
    FormatDecimal(error, code);
    const bool fits = JoinPath(out, outUnits,
                               {L"安装未完成：", count, L"个文件未能写入\n", words ? words->cause : L"错误代码 ",
                                words ? L"" : code, L"\n", words ? words->remedy : kOtherRemedy, L"\n", folder});
    if (!fits) out[0] = L'\0';
    return fits;
}

bool ComposeStoppedInstallText(const wchar_t* folder, InstallStop stop, const wchar_t* what, DWORD error,
                               wchar_t* out, size_t outUnits) {
    if (outUnits == 0) return false;
    const CauseWords* words = stop == InstallStop::InTheWay ? &kOtherProduct : WordsFor(error);
    wchar_t code[kDecimalUnits];
    FormatDecimal(error, code);
    const bool named = stop == InstallStop::InTheWay || stop == InstallStop::CannotReplace;
    const bool fits = JoinPath(out, outUnits,
                               {L"安装未完成：", named ? what : L"", named ? L" " : L"", StopHeading(stop), L"\n",
                                words ? words->cause : L"错误代码 ", words ? L"" : code, L"\n",
                                words ? words->remedy : kOtherRemedy, L"\n", folder});
    if (!fits) out[0] = L'\0';
    return fits;
}
