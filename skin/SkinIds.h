// Resource ids, control ids and timer ids of the skinned windows, and the messages to our own
// controls. The wizard's protocol numbers are in wizard/wizard_messages.h.
#pragma once

#include <windows.h>

namespace skin {

// Skin pictures, resource type "PNG".
enum PictureId : int {
    kPictureWindow = 201,  // 550x400 window ground with the green border
    kPictureLogo = 202,
    kPictureClose = 205,
    kPictureQuickInstall = 206,
    kPictureMinimise = 207,
    kPictureCheck = 208,
    kPictureCustomLink = 209,
    kPicturePathBox = 210,
    kPictureChangePath = 211,
    kPictureNext = 212,
    kPictureTrack = 213,
    kPictureBack = 214,
    kPictureDialog = 215,
    kPictureCancelInstall = 216,
    kPictureContinue = 217,
    kPictureBarStart = 218,
    kPictureBarFill = 219,
    kPictureBarEnd = 220,
    kPictureBarHead0 = 221,
    kPictureBarHead1 = 222,
    kPictureBarHead2 = 223,
    kPictureFinish = 225,
    kPictureMascot = 226,
    kPictureWelcomeText = 227,
    kPictureYes = 228,
    kPictureNo = 229,
    kPictureOk = 230,
    kPictureProgressTextGround = 236,  // dark plate under the progress window's texts
};

constexpr UINT kIconId = 128;

// Dialog templates.
constexpr UINT kTemplateWelcome = 129;
constexpr UINT kTemplateCustomInstall = 130;
constexpr UINT kTemplateProgress = 131;
constexpr UINT kTemplateFinish = 224;
constexpr UINT kTemplateCancelConfirm = 100;
constexpr UINT kTemplateMessage = 132;

// Controls of the caption and the images.
constexpr UINT kIdMinimise = 2001;
constexpr UINT kIdClose = 2002;
constexpr UINT kIdImage = 1000;

// Timers.
constexpr UINT_PTR kTimerProgressAnimation = 2010;
constexpr UINT_PTR kTimerFadeOutEndDialog = 2011;
constexpr UINT_PTR kTimerFadeIn = 2012;
constexpr UINT_PTR kTimerFadeOut = 2013;
constexpr UINT_PTR kTimerFadeOutExit = 2014;
constexpr UINT_PTR kTimerFadeOutHide = 100000;

// Messages to our own controls. The state flags (STATE_SYSTEM_...) of a control, answered by the
// control itself so that a caller on another thread reads its present state; and a press as a click
// would do it, which the accessible default action and Enter use.
constexpr UINT kMsgAccessibleState = WM_APP + 0x51;
constexpr UINT kMsgPressControl = WM_APP + 0x52;

}  // namespace skin
