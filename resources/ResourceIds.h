// Ids of the module's resources and of the controls in its dialog templates.
// The resource list includes this file as well: keep every line a plain
// "#define NAME NUMBER" so that the resource compiler can read it.
#pragma once

// The module's icon, the task dialog's main icon.
#define IDI_MODULE 128

// Dialog templates; 204 is kept for the settings dialog.
#define IDD_SETTINGS 204
#define IDD_STATUSBOX 206

// PNG_DATA images: the status box's animation, its frames shown in id order,
// then the settings dialog's button skins.
#define IDB_ANIMATION_FRAME_1 130
#define IDB_ANIMATION_FRAME_2 131
#define IDB_ANIMATION_FRAME_3 132
#define IDB_ANIMATION_FRAME_4 133
#define IDB_ANIMATION_FRAME_5 134
#define IDB_ANIMATION_FRAME_6 135
#define IDB_ANIMATION_FRAME_7 136
#define IDB_ANIMATION_FRAME_8 137
#define IDB_ANIMATION_FRAME_9 138
#define IDB_ANIMATION_FRAME_10 139
// The skin of the CLOSE, DEFAULTS and HELP buttons, and that of APPLY.
#define IDB_BUTTON_SKIN_BLUE 140
#define IDB_BUTTON_SKIN_RED 141

// Controls of the status box.
#define IDC_STATUS_PICTURE 1090
#define IDC_STATUS_TITLE 1091
#define IDC_STATUS_TEXT 1092
#define IDC_STATUS_ELAPSED 1093
