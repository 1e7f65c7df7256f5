#include "wizard/wizard_texts.h"

#include "edition_values.h"

const wchar_t kAlreadyRunningText[] = EDITION_ALREADY_RUNNING_TEXT;
const wchar_t kProductRunningQuestion[] = EDITION_PRODUCT_RUNNING_QUESTION;
const wchar_t kConsentMissingText[] = L"您未选择同意许可协议\n请选择同意后才能安装";
const wchar_t kPathMissingText[] = L"安装路径不存在\n请设置安装路径";
const wchar_t kConsentLabel[] = L"已阅读并同意";
const wchar_t kShortcutsLabel[] = L"自动创建快捷方式";
const wchar_t kAutoRunLabel[] = L"开机自动运行";
const wchar_t kBrowseTitle[] = L"选择安装目录";
const wchar_t kExistingFolderQuestion[] = L"文件夹已经存在\n是否覆盖原有内容";
const wchar_t kIllegalPathText[] = L"安装路径存在非法字符串\n路径名称中不能包含以下字符\n/ : * ? \" < > |";
const wchar_t kIllegalPathEnterText[] = L"安装路径存在非法字符串\n路径名称中不能包含一下字符\n/ : * ? \" < > |";
const wchar_t kPathMissingAgainText[] = L"安装路径不存在\n请重新设置安装路径";
