#include "wizard/wizard_texts.h"

const wchar_t kAlreadyRunningText[] = L"Vemtar安装程序已经在运行\n只能运行一个";
const wchar_t kProductRunningQuestion[] = L"安装程序检测到Vemtar正在运行\n是否关闭程序继续安装？";
const wchar_t kConsentMissingText[] = L"您未选择同意许可协议\n请选择同意后才能安装";
const wchar_t kPathMissingText[] = L"安装路径不存在\n请设置安装路径";
const wchar_t kDiskSpaceText[] = L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有20M的空间";
const wchar_t kConsentLabel[] = L"已阅读并同意";
