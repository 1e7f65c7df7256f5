// Fonts and colours of the skinned windows. Fonts are made per drawing and deleted after it.
#pragma once

#include <windows.h>

#include "base/handles.h"
#include "edition_values.h"

namespace skin {

// The white key: never shown by a keyed copy; also the fill of button and image surfaces.
constexpr COLORREF kWhiteKey = RGB(255, 255, 255);
constexpr COLORREF kPathText = RGB(122, 122, 122);
constexpr COLORREF kCreditText = RGB(150, 150, 150);
constexpr COLORREF kLinkText = RGB(90, 160, 90);
constexpr COLORREF kInstallToText = RGB(41, 57, 85);
constexpr COLORREF kProgressText = RGB(200, 225, 200);
constexpr COLORREF kQuestionText = RGB(13, 150, 13);

constexpr wchar_t kFaceName[] = L"微软雅黑";

// Texts the grounds paint; assistive technology is given the same words.
constexpr wchar_t kInstallToLabel[] = L"安装到:";
constexpr wchar_t kProgressStatusText[] = EDITION_PROGRESS_STATUS_TEXT;
constexpr wchar_t kCancelQuestionText[] = EDITION_CANCEL_QUESTION_TEXT;

// Character heights in pixels.
constexpr int kFontSmall = 12;
constexpr int kFontStatus = 13;
constexpr int kFontQuestion = 14;
constexpr int kFontLabel = 16;
constexpr int kFontPercentSign = 22;
constexpr int kFontDigits = 30;

// "微软雅黑" at `height` pixels, normal or bold.
HFONT CreateSkinFont(int height, bool bold = false);

}  // namespace skin
